// The settings store: keys of sections of named values, the way editors keep window sizes and
// choices between sessions. A key such as "Software\Vesk\Designer\Property Editors\Collection
// Editor" is an INI file under the user's configuration directory ($XDG_CONFIG_HOME/vesk-grid,
// else ~/.config/vesk-grid), one folder a key part. A file that cannot be read, or a value that
// does not convert, reads as the default.
#pragma once

#include <map>
#include <vector>

#include "platform/rtl/Types.h"

namespace vesk {

class TRegIniFile {
public:
    explicit TRegIniFile(const String& Key);
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;
    // Writes what changed.
    ~TRegIniFile();

    const String& GetFileName() const { return FFileName; }
    String ReadString(const String& Section, const String& Ident, const String& Default) const;
    Integer ReadInteger(const String& Section, const String& Ident, Integer Default) const;
    bool ReadBool(const String& Section, const String& Ident, bool Default) const;
    void WriteString(const String& Section, const String& Ident, const String& Value);
    void WriteInteger(const String& Section, const String& Ident, Integer Value);
    void WriteBool(const String& Section, const String& Ident, bool Value);
    bool SectionExists(const String& Section) const;
    bool ValueExists(const String& Section, const String& Ident) const;
    void DeleteKey(const String& Section, const String& Ident);
    void EraseSection(const String& Section);
    std::vector<String> ReadSection(const String& Section) const;
    // Writes now (also done on destruction); false when the file cannot be written.
    bool UpdateFile();

    // The folder the keys live in.
    static String SettingsRoot();

private:
    struct TSection {
        String Name;
        std::vector<std::pair<String, String>> Values;
    };
    const TSection* Find(const String& Section) const;
    TSection& Need(const String& Section);
    void Load();

    String FFileName;
    std::vector<TSection> FSections;
    bool FDirty = false;
};

}  // namespace vesk
