#pragma once
// Guarded(): runs one callback and keeps its failure to itself.
//
// A MissingReference (or any other exception) escaping the callback is logged as an error
// naming the callback and the object, and the caller goes on. The World runs every component
// callback through it; events, tweens and delayed calls do the same.

#include <exception>
#include <string_view>

#include "platform/scene/object.hpp"

namespace ls {

// Logs an exception escaping `fn` as an error naming the callback and the object, and returns
// false; true when `fn` finished.
// The same (object, callback) failing again is counted, not logged again.
void LogCallbackError(const Object* context, std::string_view callback, const char* what);
// How often that callback failed after its logged error; the count is logged once the object
// is gone.
long RepeatedCallbackErrors(const Object* context, std::string_view callback);
// Inside a catch block: logs the exception being handled, as Guarded does.
void LogCurrentException(const Object* context, std::string_view callback);
template <class F> bool Guarded(const Object* context, std::string_view callback, F&& fn) {
    try {
        fn();
        return true;
    } catch (const MissingReference& e) {
        LogCallbackError(context, callback, e.what());
    } catch (const std::exception& e) {
        LogCallbackError(context, callback, e.what());
    } catch (...) {
        LogCallbackError(context, callback, "an exception that is not a std::exception");
    }
    return false;
}

} // namespace ls
