// Feeds arbitrary text to the text form parser, then checks that what it produced converts to
// text and back to the same binary, and that the component reader copes with it.
#include <cstdint>
#include <cstdlib>

#include "StreamFixture.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String text(reinterpret_cast<const char*>(Data), Size);
    String binary;
    try {
        binary = ObjectTextToBinary(text);
    } catch (const EParserError&) {
        return 0;
    }
    const String canonical = ObjectBinaryToText(binary);
    if (ObjectBinaryToText(ObjectTextToBinary(canonical)) != canonical) std::abort();
    test::TSample root(nullptr);
    TStringStream s(binary);
    try {
        s.ReadComponent(&root);
    } catch (const EReadError&) {
    }
    return 0;
}
