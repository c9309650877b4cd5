// A small library for the tests of LoadLibraryA and GetProcAddress.
#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {
int g_calls = 0;
}

EXPORTED int test_lib_answer(void)
{
    return 42;
}

// Counts from 1 again after the library was unloaded and loaded anew.
EXPORTED int test_lib_count_calls(void)
{
    return ++g_calls;
}
