/*
 * Sets the substitute's version in Ruby before the native cache is filled, so the cache is filled
 * under that version.
 */
#include "ruby_support.hpp"

#include "core/host_cache.hpp"

namespace kvtest {

void use_host_version(const char* version) {
    eval("require 'sketchup'");
    std::string code = std::string("KavroSim::Host.version = '") + version + "'";
    eval(code.c_str());
    Raised r = raised_by([] { kv::fill_host_cache(); });
    ASSERT_EQ(r.klass, "") << r.message;
}

}  // namespace kvtest
