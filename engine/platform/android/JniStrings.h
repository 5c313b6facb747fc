// JniStrings: texts crossing JNI. The game's UTF-8 becomes one new local Java string; a Java
// string is read as UTF-8 into a string the library owns and its characters are released.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// A new local reference the caller deletes; nullptr when the VM is out of memory (exception cleared).
jstring newJavaString(JNIEnv* env, const std::string& text);
// The text of `text`; a null string reads as the empty text. Does not delete the reference.
std::string readJavaString(JNIEnv* env, jstring text);

}  // namespace engine
