// The built library as the server loads it: every entry point is exported
// under its plain C name, and a result comes from the server's allocator.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

namespace {

TEST(Exports, TheServerFindsEveryEntryPoint)
{
    void* library = dlopen(VERMO_UDF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"Modulo", "UpperKvo", "LowerKvo", "UpperKvo2", "IsEmptyString", "Num2Text", "NumInWords",
                             "Version", "BlobCat", "BlobCatStr", "BlobUpper", "BlobComp", "BlobIComp", "StrBlob",
                             "BlobWrap"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Internals stay hidden.
    EXPECT_EQ(dlsym(library, "_ZN5vermo12NumInWordSVKEl"), nullptr);

    using VersionFunction = char* (*)();
    auto version = reinterpret_cast<VersionFunction>(dlsym(library, "Version"));
    ASSERT_NE(version, nullptr);
    char* text = version();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "1.4.0.7");
    std::free(text);
    dlclose(library);
}

}  // namespace
