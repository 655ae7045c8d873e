#pragma once
// The pool's authoring step: what `lastseat pool prebake|clear|test KIND` does to the starting
// scene. The scene's pool manager object is built in a scratch World, PreBake or Clear runs on
// it there, and the result (holders, copies, HoldersInfo) is written back over that one object
// of the scene file; every other byte of the file stays as it was.
//
// Copies are saved as nested templates ({"template": "change_puff", "name": "P_1", ...}), so a
// change to an effect's template reaches the baked copies without baking again.

#include <string>
#include <string_view>

#include "feedback/pool_type.hpp"
#include "platform/content/content.hpp"

namespace PoolAuthoring {

enum class Action { PreBake, Clear };

// Rewrites the pool manager's object in `text` (the scene file's contents; `file` names it in
// messages). On success `newText` is the whole new file and `summary` one line on what the pool
// holds now. On failure `error` names the file and the place, and nothing is to be written.
bool RewriteScene(ls::ContentLibrary& library, std::string_view file, const std::string& text,
                  Action action, std::string& newText, std::string& summary, std::string& error);

// The designer's check of one kind: loads the scene's pool in a scratch World, takes a copy
// from every holder of the kind (Holders::Pooltest) and lets DequeueDelay pass. `report` tells
// the idle and out counts before, during and after; true when every copy came back.
bool TestKind(ls::ContentLibrary& library, std::string_view file, const std::string& text,
              ePoolType kind, std::string& report, std::string& error);

} // namespace PoolAuthoring
