// The editor's key table: 83 bindings of keys to editor commands.
#include "EditorCommands.h"

namespace platform {

// Builds the table on the first call and hands out the same one from then on, so references and
// pointers into it stay good until the program's static objects are destroyed. A command may have
// several keys (Ctrl+C and Ctrl+Insert both copy), but no key combination appears twice; keep it
// so when adding one, or a key press would have two meanings.
const std::vector<KeyBinding>& defaultKeyBindings() {
    using C = EditorCommand;
    constexpr auto S = Qt::ShiftModifier;
    constexpr auto Ct = Qt::ControlModifier;
    // OR-ing two modifiers yields the flags type Qt::KeyboardModifiers, whereas the single ones
    // above stay plain enumerators; kb takes the flags type, to which both convert.
    constexpr auto CS = Qt::ControlModifier | Qt::ShiftModifier;
    constexpr auto N = Qt::NoModifier;
    auto kb = [](Qt::KeyboardModifiers mods, Qt::Key key, EditorCommand cmd) {
        return KeyBinding{QKeyCombination(mods, key), cmd};
    };
    // A static local is initialised once, even if several threads make the first call together.
    // The lambda runs on the spot, so its by-reference captures are used only while the locals
    // they name still exist.
    static const std::vector<KeyBinding> table = [&] {
        // Modifiers are part of each binding, so a variant that should act like the plain key
        // needs its own entry, as Shift+Backspace and Shift+Return have. Shift+Tab is listed as
        // Key_Backtab because Qt reports it under that key, with Shift still set.
        std::vector<KeyBinding> t = {
            kb(N, Qt::Key_Up, C::ecUp), kb(S, Qt::Key_Up, C::ecSelUp), kb(Ct, Qt::Key_Up, C::ecScrollUp),
            kb(N, Qt::Key_Down, C::ecDown), kb(S, Qt::Key_Down, C::ecSelDown), kb(Ct, Qt::Key_Down, C::ecScrollDown),
            kb(N, Qt::Key_Left, C::ecLeft), kb(S, Qt::Key_Left, C::ecSelLeft),
            kb(Ct, Qt::Key_Left, C::ecWordLeft), kb(CS, Qt::Key_Left, C::ecSelWordLeft),
            kb(N, Qt::Key_Right, C::ecRight), kb(S, Qt::Key_Right, C::ecSelRight),
            kb(Ct, Qt::Key_Right, C::ecWordRight), kb(CS, Qt::Key_Right, C::ecSelWordRight),
            kb(N, Qt::Key_PageUp, C::ecPageUp), kb(S, Qt::Key_PageUp, C::ecSelPageUp),
            kb(Ct, Qt::Key_PageUp, C::ecPageTop), kb(CS, Qt::Key_PageUp, C::ecSelPageTop),
            kb(N, Qt::Key_PageDown, C::ecPageDown), kb(S, Qt::Key_PageDown, C::ecSelPageDown),
            kb(Ct, Qt::Key_PageDown, C::ecPageBottom), kb(CS, Qt::Key_PageDown, C::ecSelPageBottom),
            kb(N, Qt::Key_Home, C::ecLineStart), kb(S, Qt::Key_Home, C::ecSelLineStart),
            kb(Ct, Qt::Key_Home, C::ecEditorTop), kb(CS, Qt::Key_Home, C::ecSelEditorTop),
            kb(N, Qt::Key_End, C::ecLineEnd), kb(S, Qt::Key_End, C::ecSelLineEnd),
            kb(Ct, Qt::Key_End, C::ecEditorBottom), kb(CS, Qt::Key_End, C::ecSelEditorBottom),
            kb(N, Qt::Key_Insert, C::ecToggleMode), kb(S, Qt::Key_Insert, C::ecPaste), kb(Ct, Qt::Key_Insert, C::ecCopy),
            kb(N, Qt::Key_Delete, C::ecDeleteChar), kb(S, Qt::Key_Delete, C::ecCut),
            kb(N, Qt::Key_Backspace, C::ecDeleteLastChar), kb(S, Qt::Key_Backspace, C::ecDeleteLastChar),
            kb(Ct, Qt::Key_Backspace, C::ecDeleteLastWord),
            kb(N, Qt::Key_Return, C::ecLineBreak), kb(S, Qt::Key_Return, C::ecLineBreak),
            kb(N, Qt::Key_Tab, C::ecTab), kb(S, Qt::Key_Backtab, C::ecShiftTab),
            kb(Ct, Qt::Key_Tab, C::ecTabCharacter),
            kb(Ct, Qt::Key_F1, C::ecContextHelp),
            kb(Ct, Qt::Key_A, C::ecSelectAll),
            kb(CS, Qt::Key_B, C::ecMatchBracket),
            kb(Ct, Qt::Key_C, C::ecCopy), kb(CS, Qt::Key_C, C::ecColumnSelect),
            kb(CS, Qt::Key_I, C::ecBlockIndent),
            kb(CS, Qt::Key_L, C::ecLineSelect),
            kb(Ct, Qt::Key_M, C::ecLineBreak),
            kb(Ct, Qt::Key_N, C::ecInsertLine), kb(CS, Qt::Key_N, C::ecNormalSelect),
            kb(Ct, Qt::Key_T, C::ecDeleteWord),
            kb(CS, Qt::Key_U, C::ecBlockUnindent),
            kb(Ct, Qt::Key_V, C::ecPaste),
            kb(Ct, Qt::Key_X, C::ecCut),
            kb(Ct, Qt::Key_Y, C::ecDeleteLine), kb(CS, Qt::Key_Y, C::ecDeleteEOL),
            kb(Ct, Qt::Key_Z, C::ecUndo), kb(CS, Qt::Key_Z, C::ecRedo),
            kb(Qt::AltModifier, Qt::Key_Backspace, C::ecUndo),
            kb(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Backspace, C::ecRedo),
        };
        // Adds 20 bindings to the 63 above: Ctrl+digit goes to a marker, Ctrl+Shift+digit sets it.
        for (int i = 0; i < 10; ++i) {
            const auto key = Qt::Key(Qt::Key_0 + i);
            // Relies on ecGotoMarker0 and ecSetMarker0 each starting a run of ten consecutive
            // enumerators in digit order: i = 3 pairs Key_3 with the value three past each. An
            // enumerator put inside either run would shift the keys after it to the wrong
            // commands.
            t.push_back(kb(Ct, key, C(int(C::ecGotoMarker0) + i)));
            t.push_back(kb(CS, key, C(int(C::ecSetMarker0) + i)));
        }
        return t;
    }();
    return table;
}

}  // namespace platform
