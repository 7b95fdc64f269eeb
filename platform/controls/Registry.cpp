// The settings store on INI files.
//
//   TRegIniFile(Key) → file name from the key's parts → Load (lenient: unreadable lines skipped)
//   Write… → the section's value, dirty → UpdateFile (on destruction): a temporary file renamed
//   over the old one, so that an interrupted write never leaves half a file

#include "platform/controls/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
// A key part as a file name: no separators, no "." or "..", nothing unprintable.
String SafePart(const String& Part) {
    // Replaces separators and control characters one byte at a time. The unsigned cast matters,
    // because with a signed char the bytes of non-ASCII text would be negative and count as below
    // 32.
    String s;
    for (char c : Part) {
        const auto u = static_cast<unsigned char>(c);
        s += (c == '/' || c == '\\' || u < 32) ? '_' : c;
    }
    // Trimming comes before the dot test, so that " .. " is caught as well. A part that trims to
    // nothing is returned empty, and the constructor drops it.
    s = Trim(s);
    if (s == "." || s == "..") s = "_";
    return s;
}

// Values and names stay on one line.
String OneLine(const String& Text) {
    String s = Text;
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}
}  // namespace

// A relative XDG_CONFIG_HOME is passed over and HOME is tried instead. With HOME unset or empty
// the folder becomes /tmp/.config/vesk-grid.
String TRegIniFile::SettingsRoot() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return String(xdg) + "/vesk-grid";
    const char* home = std::getenv("HOME");
    return String(home && *home ? home : "/tmp") + "/.config/vesk-grid";
}

// Splits the key at backslashes, so "Software\Vesk\Editor" becomes Software/Vesk/Editor.ini under
// the root. Empty parts from doubled or trailing backslashes are dropped. Nothing is created on
// disk here.
TRegIniFile::TRegIniFile(const String& Key) {
    std::filesystem::path path(SettingsRoot());
    std::vector<String> parts;
    size_t start = 0;
    // The test is <= so that an empty key still passes once, with an empty part. After the last
    // part start is size + 1, which ends the loop.
    while (start <= Key.size()) {
        size_t end = Key.find('\\', start);
        if (end == String::npos) end = Key.size();
        const String part = SafePart(Key.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty()) parts.push_back("settings");
    for (size_t i = 0; i + 1 < parts.size(); ++i) path /= parts[i];
    // The extension is appended to the name, so a last part "v1.2" gives "v1.2.ini" and keeps its
    // dot.
    path /= parts.back() + ".ini";
    FFileName = path.string();
    Load();
}

TRegIniFile::~TRegIniFile() {
    // The result is dropped here. A caller that must know whether the write succeeded calls
    // UpdateFile itself beforehand.
    if (FDirty) UpdateFile();
}

void TRegIniFile::Load() {
    std::ifstream in(FFileName, std::ios::binary);
    if (!in) return;
    std::string line;
    // Points into FSections, whose elements may move when Need adds one. It is therefore set
    // afresh at each header and not kept across a call of Need.
    TSection* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const String t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            if (t.back() != ']') {
                current = nullptr;  // a damaged header: skip its values
                continue;
            }
            // A header seen before, in any letter case, continues the earlier section.
            current = &Need(t.substr(1, t.size() - 2));
            continue;
        }
        const size_t eq = t.find('=');
        if (!current || eq == String::npos || eq == 0) continue;
        // The split is at the first '=', so a value may contain more of them. "a = b" gives the
        // name "a" and the value " b", with its leading space. Repeated names are all stored, and
        // reads return the first.
        current->Values.emplace_back(Trim(t.substr(0, eq)), t.substr(eq + 1));
    }
}

const TRegIniFile::TSection* TRegIniFile::Find(const String& Section) const {
    for (const TSection& s : FSections)
        if (SameText(s.Name, Section)) return &s;
    return nullptr;
}

// Finds or adds a section. It leaves FDirty to the caller, and the reference holds until FSections
// next changes.
TRegIniFile::TSection& TRegIniFile::Need(const String& Section) {
    for (TSection& s : FSections)
        if (SameText(s.Name, Section)) return s;
    FSections.push_back({OneLine(Section), {}});
    return FSections.back();
}

String TRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
    if (const TSection* s = Find(Section))
        for (const auto& [name, value] : s->Values)
            if (SameText(name, Ident)) return value;
    return Default;
}

Integer TRegIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) const {
    // An empty default makes a missing value and a blank one look the same, and both give Default.
    const String v = Trim(ReadString(Section, Ident, String()));
    if (v.empty()) return Default;
    int n = 0;
    return TryStrToInt(v, n) ? n : Default;
}

bool TRegIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const {
    const String v = Trim(ReadString(Section, Ident, String()));
    if (v == "1" || SameText(v, "true")) return true;
    if (v == "0" || SameText(v, "false")) return false;
    return Default;
}

void TRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // The name has to come back unchanged through Load, which trims it and splits at the first
    // '='. "a=b" is therefore stored as "a_b".
    String name = OneLine(Trim(Ident));
    for (char& c : name)
        if (c == '=') c = '_';
    TSection& s = Need(Section);
    const String v = OneLine(Value);
    for (auto& [n, value] : s.Values)
        if (SameText(n, name)) {
            // Writing the value that is already there leaves the store unchanged, so destruction
            // does not rewrite the file for it.
            if (value != v) FDirty = true;
            value = v;
            return;
        }
    s.Values.emplace_back(name, v);
    FDirty = true;
}

void TRegIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

void TRegIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

bool TRegIniFile::SectionExists(const String& Section) const { return Find(Section) != nullptr; }

bool TRegIniFile::ValueExists(const String& Section, const String& Ident) const {
    if (const TSection* s = Find(Section))
        for (const auto& v : s->Values)
            if (SameText(v.first, Ident)) return true;
    return false;
}

void TRegIniFile::DeleteKey(const String& Section, const String& Ident) {
    // Visits the sections without stopping at a match and removes every entry of that name,
    // repeated ones too. The section itself stays, even when left empty.
    for (TSection& s : FSections)
        if (SameText(s.Name, Section))
            FDirty |= std::erase_if(s.Values, [&](const auto& v) { return SameText(v.first, Ident); }) > 0;
}

void TRegIniFile::EraseSection(const String& Section) {
    FDirty |= std::erase_if(FSections, [&](const TSection& s) { return SameText(s.Name, Section); }) > 0;
}

std::vector<String> TRegIniFile::ReadSection(const String& Section) const {
    std::vector<String> names;
    if (const TSection* s = Find(Section))
        for (const auto& v : s->Values) names.push_back(v.first);
    return names;
}

// Rewrites the whole file from memory, whether or not FDirty is set. Comment lines that Load
// skipped are not written back.
bool TRegIniFile::UpdateFile() {
    std::error_code ec;
    const std::filesystem::path path(FFileName);
    // The error is not tested here, since a missing folder makes the opening of the temporary file
    // fail below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ostringstream text;
    for (const TSection& s : FSections) {
        text << '[' << s.Name << "]\n";
        for (const auto& [name, value] : s.Values) text << name << '=' << value << '\n';
        text << '\n';
    }
    const String temp = FFileName + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text.str();
        // A failed write, such as on a full disk, is caught before the rename, so the old file
        // stays as it was.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temp, path, ec);
    // FDirty stays set on failure, so a later call or the destructor tries again.
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    FDirty = false;
    return true;
}

}  // namespace vesk
