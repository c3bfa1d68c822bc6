#pragma once

namespace shell {

// The file-manager entry "Edit with Quillmark".
class ShellIntegration {
public:
    virtual ~ShellIntegration() = default;
    // Registers the running program as the entry's handler and removes older entries.
    virtual void RegisterShellVerbs() = 0;
};

// Registers nothing yet.
class NoShellIntegration : public ShellIntegration {
public:
    void RegisterShellVerbs() override {}
};

}  // namespace shell
