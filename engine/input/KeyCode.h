#pragma once
#include <string>
#include <string_view>

namespace engine {

// Each key with its enum name and its lower-case input name ("left shift", "escape", "f1").
#define ENGINE_KEY_CODES(KEY)                                                                 \
    KEY(A, "a") KEY(B, "b") KEY(C, "c") KEY(D, "d") KEY(E, "e") KEY(F, "f") KEY(G, "g")       \
    KEY(H, "h") KEY(I, "i") KEY(J, "j") KEY(K, "k") KEY(L, "l") KEY(M, "m") KEY(N, "n")       \
    KEY(O, "o") KEY(P, "p") KEY(Q, "q") KEY(R, "r") KEY(S, "s") KEY(T, "t") KEY(U, "u")       \
    KEY(V, "v") KEY(W, "w") KEY(X, "x") KEY(Y, "y") KEY(Z, "z")                               \
    KEY(Alpha0, "0") KEY(Alpha1, "1") KEY(Alpha2, "2") KEY(Alpha3, "3") KEY(Alpha4, "4")      \
    KEY(Alpha5, "5") KEY(Alpha6, "6") KEY(Alpha7, "7") KEY(Alpha8, "8") KEY(Alpha9, "9")      \
    KEY(UpArrow, "up") KEY(DownArrow, "down") KEY(LeftArrow, "left") KEY(RightArrow, "right") \
    KEY(Space, "space") KEY(Return, "return") KEY(Escape, "escape") KEY(Tab, "tab")           \
    KEY(Backspace, "backspace") KEY(Delete, "delete") KEY(Insert, "insert")                   \
    KEY(Home, "home") KEY(End, "end") KEY(PageUp, "page up") KEY(PageDown, "page down")       \
    KEY(LeftShift, "left shift") KEY(RightShift, "right shift")                               \
    KEY(LeftControl, "left ctrl") KEY(RightControl, "right ctrl")                             \
    KEY(LeftAlt, "left alt") KEY(RightAlt, "right alt")                                       \
    KEY(Minus, "-") KEY(Equals, "=") KEY(Comma, ",") KEY(Period, ".") KEY(Slash, "/")         \
    KEY(Semicolon, ";") KEY(Quote, "'") KEY(LeftBracket, "[") KEY(RightBracket, "]")          \
    KEY(Backslash, "\\") KEY(BackQuote, "`") KEY(KeypadEnter, "enter")                        \
    KEY(F1, "f1") KEY(F2, "f2") KEY(F3, "f3") KEY(F4, "f4") KEY(F5, "f5") KEY(F6, "f6")       \
    KEY(F7, "f7") KEY(F8, "f8") KEY(F9, "f9") KEY(F10, "f10") KEY(F11, "f11") KEY(F12, "f12") \
    KEY(Mouse0, "mouse 0") KEY(Mouse1, "mouse 1") KEY(Mouse2, "mouse 2")

enum class KeyCode {
    None = 0,
#define ENGINE_KEY_ENUM(name, input) name,
    ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Looks a key up by its enum name ("LeftShift") or its input name ("left shift"),
// ignoring case. KeyCode::None for a name that is not a key.
KeyCode KeyCodeFromName(std::string_view name);

// "LeftShift"; "None" for None or an out-of-range value.
std::string KeyCodeName(KeyCode key);

// "left shift"; empty for None or an out-of-range value.
std::string KeyInputName(KeyCode key);

}  // namespace engine
