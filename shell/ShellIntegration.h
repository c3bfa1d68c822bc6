// The file-manager entry "Edit with Quillmark": the interface the window's version check and removal command use.
#pragma once

namespace shell {

class ShellIntegration {
public:
    virtual ~ShellIntegration() = default;
    // Registers the running program as the entry's handler for every file
    // type and removes the older entry. A refused write throws and stops there.
    virtual void RegisterShellVerbs() = 0;
    // Takes the entry away again, with everything registration put in place.
    virtual void UnregisterShellVerbs() {}
};

// Registers nothing.
class NoShellIntegration : public ShellIntegration {
public:
    void RegisterShellVerbs() override {}
};

}  // namespace shell
