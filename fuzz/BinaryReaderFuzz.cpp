// Feeds arbitrary bytes to the component reader and the binary-to-text converter. Findings are
// crashes, sanitizer reports, leaks, exceptions other than EReadError, and text that does not
// convert back to itself.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "StreamFixture.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String bytes(reinterpret_cast<const char*>(Data), Size);
    {
        test::TSample root(nullptr);
        TStringStream s(bytes);
        try {
            s.ReadComponent(&root);
        } catch (const EReadError&) {
        }
    }
    {
        TStringStream s(bytes);
        try {
            std::unique_ptr<TComponent> made(s.ReadComponent(nullptr));
        } catch (const EReadError&) {
        }
    }
    String text;
    try {
        text = ObjectBinaryToText(bytes);
    } catch (const EReadError&) {
        return 0;
    }
    // What the converter writes, the parser reads, and writes again the same way.
    if (ObjectBinaryToText(ObjectTextToBinary(text)) != text) std::abort();
    return 0;
}
