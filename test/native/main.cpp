// The native test binary embeds a Ruby VM, so that tests of the conversions
// can run against real Ruby values and the host substitute.
#include <gtest/gtest.h>

#include "core/ruby.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ruby_sysinit(&argc, &argv);
    {
        RUBY_INIT_STACK;
        ruby_init();
        static char arg0[] = "ruby";
        static char arg1[] = "--disable-gems";
        static char arg2[] = "-I" KAVRO_SOURCE_DIR "/sim/lib";
        static char arg3[] = "-e";
        static char arg4[] = "";
        char* options[] = {arg0, arg1, arg2, arg3, arg4};
        ruby_options(5, options);
        int result = RUN_ALL_TESTS();
        ruby_cleanup(0);
        return result;
    }
}
