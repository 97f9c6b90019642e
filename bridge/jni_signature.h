// The JNI signature of a native function, derived from its C++ type, so a
// table that names a function cannot state a signature the function lacks.
// Covers the argument types the bridge passes: int, float, bool, text.
#pragma once

#include <string>

namespace jnisig {

template <typename T>
struct Code;
template <>
struct Code<void> {
    static constexpr const char* value = "V";
};
template <>
struct Code<int> {
    static constexpr const char* value = "I";
};
template <>
struct Code<float> {
    static constexpr const char* value = "F";
};
template <>
struct Code<bool> {
    static constexpr const char* value = "Z";
};
template <>
struct Code<std::string> {
    static constexpr const char* value = "Ljava/lang/String;";
};
template <>
struct Code<const std::string&> : Code<std::string> {};

template <typename F>
struct Of;
template <typename R, typename... Args>
struct Of<R(Args...)> {
    static std::string get() {
        std::string signature = "(";
        ((signature += Code<Args>::value), ...);
        return signature + ")" + Code<R>::value;
    }
};

// signature<decltype(function)>() -> "(IF)V" and the like.
template <typename F>
std::string signature() {
    return Of<F>::get();
}

}  // namespace jnisig
