// ModifiedUtf8: conversion between the game's UTF-8 texts and the "modified UTF-8" that JNI's
// string functions speak. The two differ only in U+0000 (two bytes C0 80) and in characters above
// U+FFFF (a surrogate pair, each half as its own three-byte sequence). Malformed input becomes
// U+FFFD, so the Java side never receives bytes it would reject.
#pragma once

#include <string>

namespace engine {

std::string toModifiedUtf8(const std::string& utf8);
std::string fromModifiedUtf8(const std::string& modified);

}  // namespace engine
