// vesk-formconv --to-text IN OUT | --to-binary IN OUT [--crlf]
//               --grid-layout FORM COMPONENT OUT
//
// Reads IN whole, converts it, and writes OUT only when the conversion succeeded, so a bad
// input never leaves a half-written file behind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "runtime/VeskDBGrids.h"

namespace {

// Turns command line arguments into one conversion and an exit code: 0 for success, 1 for a failed
// read, conversion or write, 2 for a wrong command line. main hands --grid-layout to GridLayout
// before its own option loop; the other two modes are parsed, checked, read whole, converted in
// memory and then written. Problems go to standard error, which leaves standard output to the help
// that was asked for.
const char* const kUsage =
    "usage: vesk-formconv --to-text IN OUT [--crlf]\n"
    "       vesk-formconv --to-binary IN OUT\n"
    "       vesk-formconv --grid-layout FORM COMPONENT OUT\n"
    "Converts a form file between the binary component stream and the text form.\n"
    "  --to-text    IN is a binary stream (TPF0), OUT receives the text form\n"
    "  --to-binary  IN is a text form, OUT receives the binary stream\n"
    "  --crlf       end text lines with CR LF instead of LF\n"
    "  --grid-layout  reads the grid COMPONENT of FORM (ours or a standard data grid, text or\n"
    "               binary) and writes its columns and sort order to OUT as a column layout\n"
    "               file; what has no counterpart is listed on standard error\n";

// Returns the exit code 2, so that a caller can report and leave with one return statement. A null
// problem prints the usage text alone.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "vesk-formconv: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Binary mode keeps the bytes as they are, which the component stream needs. An empty file counts
// as read and gives empty data.
bool ReadFile(const std::string& name, std::string& data) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& name, const std::string& data) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closed before the test because buffered bytes may reach the disk only now; a full disk would
    // otherwise go unnoticed.
    out.close();
    return !out.fail();
}

}  // namespace

// --grid-layout: the grid is read on its own, without a window or a dataset.
int GridLayout(const std::string& form, const std::string& component, const std::string& out) {
    // Without an owner, the grid on the stack is destroyed once, on return.
    vesk::TVeskDBGrid grid(nullptr);
    vesk::TGridImportReport report;
    std::string layout;
    try {
        report = vesk::LoadGridFromFormFile(form, component, &grid);
        vesk::TMemoryStream stream;
        grid.GetColumns()->SaveToStream(&stream);
        // Copied by size, not as a C string, and out of the stream, which ends with this block.
        layout.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.GetSize()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-formconv: %s: %s\n", form.c_str(), e.what());
        return 1;
    }
    // Skipped items and outside references are only reported; the layout is still written and the
    // exit code stays 0.
    for (const auto& s : report.Skipped) std::fprintf(stderr, "vesk-formconv: skipped %s\n", s.c_str());
    for (const auto& r : report.OutsideReferences) std::fprintf(stderr, "vesk-formconv: not set (outside the form) %s\n", r.c_str());
    if (!WriteFile(out, layout)) {
        std::fprintf(stderr, "vesk-formconv: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    // Recognised only as the first argument, since the loop below would reject it as an unknown
    // option. The count of 5 is the program name, the option and its three values.
    if (argc > 1 && std::string(argv[1]) == "--grid-layout") {
        if (argc != 5) return Usage("--grid-layout takes FORM COMPONENT OUT");
        return GridLayout(argv[2], argv[3], argv[4]);
    }
    std::string mode, in, out;
    bool crlf = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--to-text" || a == "--to-binary") {
            if (!mode.empty()) return Usage("give exactly one of --to-text and --to-binary");
            mode = a;
        } else if (a == "--crlf") {
            crlf = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" does not get here; it is taken as a file name.
            return Usage(("unknown option " + a).c_str());
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return Usage("too many file names");
        }
    }
    if (mode.empty()) return Usage("give --to-text or --to-binary");
    if (in.empty() || out.empty()) return Usage("give an input and an output file");
    if (crlf && mode != "--to-text") return Usage("--crlf applies to --to-text only");

    std::string data;
    if (!ReadFile(in, data)) {
        std::fprintf(stderr, "vesk-formconv: cannot read %s: %s\n", in.c_str(), std::strerror(errno));
        return 1;
    }
    std::string result;
    try {
        result = mode == "--to-text" ? vesk::ObjectBinaryToText(data, crlf ? "\r\n" : "\n")
                                     : vesk::ObjectTextToBinary(data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-formconv: %s: %s\n", in.c_str(), e.what());
        return 1;
    }
    // The input was read whole and closed by now, so IN and OUT may name the same file.
    if (!WriteFile(out, result)) {
        std::fprintf(stderr, "vesk-formconv: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
