/*
 * Joins the version and build type, compile-time macros, with BuildCommit's text.
 */
#include "app/build_info.hpp"

namespace lsapp {

std::string VersionText() {
    return std::string("lastseat ") + LASTSEAT_VERSION + " (" + LASTSEAT_BUILD_TYPE +
           " build, commit " + BuildCommit() + ")";
}

} // namespace lsapp
