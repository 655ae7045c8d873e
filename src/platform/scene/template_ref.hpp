#pragma once
// A reference to a parsed content template (a level, a runner, a car). Content resolves it by
// name when the owning object is loaded; platform/content instantiates it.

namespace ls {

struct Template;

struct TemplateRef {
    const Template* Target = nullptr;
    explicit operator bool() const { return Target != nullptr; }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

} // namespace ls
