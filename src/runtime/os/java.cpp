#include "runtime/os/java.h"

#include <jni.h>

#include <cstdlib>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/shared_library.h"

namespace Runtime::Java {
namespace {

JavaVM* s_Machine = nullptr;
JNIEnv* s_Env = nullptr;  // the main thread's

// Text crosses as UTF-16. The interface's own "UTF" is not UTF-8: it garbles NUL and all beyond the first plane.
Text FromJava(JNIEnv* env, jobject object) {
  if (!object) return std::nullopt;
  const auto text = static_cast<jstring>(object);
  const jsize length = env->GetStringLength(text);
  std::u16string units(length, u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return FromUtf16(units);
}

void ThrowPendingException() {
  const jthrowable thrown = s_Env->ExceptionOccurred();
  if (!thrown) return;
  s_Env->ExceptionClear();
  const auto ask = [&](const char* method) {
    const jmethodID id = s_Env->GetMethodID(s_Env->GetObjectClass(thrown), method, "()Ljava/lang/String;");
    const Text text = id ? FromJava(s_Env, s_Env->CallObjectMethod(thrown, id)) : std::nullopt;
    s_Env->ExceptionClear();
    return text;
  };
  const std::string description = ask("toString").value_or("A Java exception without a description.");
  const std::string message = ask("getMessage").value_or("");
  throw Exception(description, message.empty() ? description : message);
}

template <class T>
T Checked(T result) {
  ThrowPendingException();
  return result;
}

// The main thread never returns to Java, so nothing else would release the local references that it makes.
class LocalFrame {
 public:
  LocalFrame() {
    if (!s_Env) throw Error("Java is not running.");
    Checked(s_Env->PushLocalFrame(kCapacity));
  }
  LocalFrame(const LocalFrame&) = delete;
  ~LocalFrame() { s_Env->PopLocalFrame(nullptr); }

 private:
  static constexpr jint kCapacity = 16;
};

std::shared_ptr<void> Keep(jobject local) {
  if (!local) return nullptr;
  return {s_Env->NewGlobalRef(local), [](jobject global) {
            if (s_Env) s_Env->DeleteGlobalRef(global);
          }};
}

jvalue ToJava(bool flag) { return {.z = flag}; }
jvalue ToJava(int32_t number) { return {.i = number}; }
jvalue ToJava(const std::string& text) {
  const std::u16string units = ToUtf16(text);
  return {
      .l = Checked(s_Env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())))};
}

// How each type is written in a method's signature, and the two functions that call for such a result.
template <class T>
struct Kind {
  static constexpr std::string_view kCode = "Ljava/lang/String;";
  static constexpr auto kCall = &JNIEnv::CallObjectMethodA;
  static constexpr auto kCallStatic = &JNIEnv::CallStaticObjectMethodA;
};
template <>
struct Kind<void> {
  static constexpr std::string_view kCode = "V";
  static constexpr auto kCall = &JNIEnv::CallVoidMethodA;
  static constexpr auto kCallStatic = &JNIEnv::CallStaticVoidMethodA;
};
template <>
struct Kind<bool> {
  static constexpr std::string_view kCode = "Z";
  static constexpr auto kCall = &JNIEnv::CallBooleanMethodA;
  static constexpr auto kCallStatic = &JNIEnv::CallStaticBooleanMethodA;
};
template <>
struct Kind<int32_t> {
  static constexpr std::string_view kCode = "I";
  static constexpr auto kCall = &JNIEnv::CallIntMethodA;
  static constexpr auto kCallStatic = &JNIEnv::CallStaticIntMethodA;
};

std::string Signature(const Arguments& arguments, std::string_view resultCode) {
  std::string signature = "(";
  for (const auto& argument : arguments) {
    signature += std::visit([]<class T>(const T&) { return Kind<T>::kCode; }, argument);
  }
  return signature.append(")").append(resultCode);
}

std::vector<jvalue> ToJava(const Arguments& arguments) {
  std::vector<jvalue> values;
  for (const auto& argument : arguments) {
    values.push_back(std::visit([](const auto& value) { return ToJava(value); }, argument));
  }
  return values;
}

// On whichever thread Java called it.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring text) noexcept {
  const auto read = [env](jstring argument) { return FromJava(env, argument).value_or(""); };
  MainThread::Post([object = read(objectName), method = read(methodName), message = read(text)] {
    OnMessage().RaiseGuarded(object, method, message);
  });
}

// A Java side that never sends messages need not have the class.
void BindBridge() {
  const LocalFrame frame;
  const jclass bridge = s_Env->FindClass("zuvi/runtime/Bridge");
  s_Env->ExceptionClear();
  if (!bridge) return;
  char name[] = "sendMessage";
  char signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
  const JNINativeMethod method{name, signature, reinterpret_cast<void*>(&SendMessage)};
  Checked(s_Env->RegisterNatives(bridge, &method, 1));
}

// Its threads must be gone before the process's exit destroys the library's statics under them.
void Stop() {
  if (!MainThread::IsCurrent()) return;
  s_Env = nullptr;
  s_Machine->DestroyJavaVM();
}

auto LoadCreateFunction() {
  const char* home = std::getenv("JAVA_HOME");
  const std::string path =
      AppSettings::Text("java.library", home ? std::string(home) + "/lib/server/libjvm.so" : "libjvm.so");
  try {
    return SharedLibrary(path).Find<decltype(&JNI_CreateJavaVM)>("JNI_CreateJavaVM");
  } catch (const Error& error) {
    throw Error("No Java virtual machine: {}", error.what());
  }
}

}  // namespace

void Start() {
  if (IsRunning()) return;
  std::vector<std::string> texts = AppSettings::List("java.options");
  texts.emplace_back("-Xrs");  // the signals that end a process stay ours
  texts.push_back("-Djava.class.path=" + AppSettings::Text("java.classPath", "java"));
  std::vector<JavaVMOption> options;
  for (std::string& text : texts) options.push_back({text.data(), nullptr});

  JavaVMInitArgs arguments{JNI_VERSION_1_6, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
  void* env = nullptr;
  const jint status = LoadCreateFunction()(&s_Machine, &env, &arguments);
  if (status != JNI_OK) throw Error("The Java virtual machine did not start (status {}).", status);
  s_Env = static_cast<JNIEnv*>(env);
  std::atexit(Stop);
  BindBridge();
}

bool IsRunning() { return s_Env != nullptr; }

Event<const std::string&, const std::string&, const std::string&>& OnMessage() {
  return Immortal<std::remove_reference_t<decltype(OnMessage())>, Reference>();
}

Reference Reference::OfClass(const std::string& name) {
  const LocalFrame frame;
  Reference reference;
  reference.m_ClassPath = ReplaceAll(name, ".", "/");
  reference.m_Class = Keep(Checked(s_Env->FindClass(reference.m_ClassPath.c_str())));
  return reference;
}

template <class Result>
Result Reference::Invoke(Receiver receiver, const std::string& method, const Arguments& arguments) const {
  constexpr bool kAnswersObject = std::same_as<Result, Reference>;
  const bool isStatic = receiver == Receiver::Class;
  const auto type = static_cast<jclass>(m_Class.get());
  const auto object = static_cast<jobject>(m_Object.get());
  if (isStatic ? !type : !object) throw Error("The Java method '{}' was called on null.", method);

  const LocalFrame frame;
  const std::string signature = Signature(arguments, kAnswersObject ? "L" + m_ClassPath + ";" : Kind<Result>::kCode);
  const auto find = isStatic ? &JNIEnv::GetStaticMethodID : &JNIEnv::GetMethodID;
  const jmethodID id = Checked((s_Env->*find)(type, method.c_str(), signature.c_str()));
  const std::vector<jvalue> values = ToJava(arguments);
  const auto call = [&] {
    return isStatic ? (s_Env->*Kind<Result>::kCallStatic)(type, id, values.data())
                    : (s_Env->*Kind<Result>::kCall)(object, id, values.data());
  };

  if constexpr (std::is_void_v<Result>) {
    call();
    ThrowPendingException();
  } else if constexpr (kAnswersObject) {
    Reference answer = *this;
    answer.m_Object = Keep(Checked(call()));
    return answer;
  } else if constexpr (std::same_as<Result, Text>) {
    return FromJava(s_Env, Checked(call()));
  } else {
    return Checked(call());
  }
}

template void Reference::Invoke(Receiver, const std::string&, const Arguments&) const;
template bool Reference::Invoke(Receiver, const std::string&, const Arguments&) const;
template int32_t Reference::Invoke(Receiver, const std::string&, const Arguments&) const;
template Text Reference::Invoke(Receiver, const std::string&, const Arguments&) const;
template Reference Reference::Invoke(Receiver, const std::string&, const Arguments&) const;

}  // namespace Runtime::Java
