// vesk-formconv --to-text IN OUT | --to-binary IN OUT [--crlf]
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

namespace {

const char* const kUsage =
    "usage: vesk-formconv --to-text IN OUT [--crlf]\n"
    "       vesk-formconv --to-binary IN OUT\n"
    "Converts a form file between the binary component stream and the text form.\n"
    "  --to-text    IN is a binary stream (TPF0), OUT receives the text form\n"
    "  --to-binary  IN is a text form, OUT receives the binary stream\n"
    "  --crlf       end text lines with CR LF instead of LF\n";

int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "vesk-formconv: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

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
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!WriteFile(out, result)) {
        std::fprintf(stderr, "vesk-formconv: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
