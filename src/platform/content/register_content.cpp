// Content defines no component or asset types of its own.
namespace ls {
void RegisterContentTypes() {}
} // namespace ls
