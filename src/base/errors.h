#pragma once
// Errors are values: a text and the error it wraps. Wrapping keeps the cause
// reachable, so callers can ask what went wrong underneath (e.g. "does not
// exist") while the text reads "failed to X: <cause>".
#include <expected>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace util {

enum class ErrorKind { Other, NotExist };

class Error {
 public:
  Error() = default;
  explicit Error(std::string text, ErrorKind kind = ErrorKind::Other) : text_(std::move(text)), kind_(kind) {}
  Error(std::string text, Error cause)
      : text_(std::move(text)), cause_(std::make_shared<Error>(std::move(cause))) {}

  const std::string& Text() const { return text_; }
  const Error* Cause() const { return cause_.get(); }
  ErrorKind Kind() const { return kind_; }

  // True when this error or any error it wraps is of the kind.
  bool Is(ErrorKind kind) const {
    for (const Error* e = this; e; e = e->Cause())
      if (e->kind_ == kind) return true;
    return false;
  }

 private:
  std::string text_;
  std::shared_ptr<const Error> cause_;
  ErrorKind kind_ = ErrorKind::Other;
};

template <typename T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> Fail(std::string text, ErrorKind kind = ErrorKind::Other) {
  return std::unexpected(Error(std::move(text), kind));
}

template <typename... Args>
std::unexpected<Error> Failf(fmt::format_string<Args...> f, Args&&... args) {
  return std::unexpected(Error(fmt::format(f, std::forward<Args>(args)...)));
}

// Wrap(cause, "failed to load %s", name) reads "failed to load <name>: <cause>".
template <typename... Args>
Error Wrap(Error cause, fmt::format_string<Args...> f, Args&&... args) {
  std::string text = fmt::format(f, std::forward<Args>(args)...) + ": " + cause.Text();
  return Error(std::move(text), std::move(cause));
}

template <typename... Args>
std::unexpected<Error> WrapFail(Error cause, fmt::format_string<Args...> f, Args&&... args) {
  return std::unexpected(Wrap(std::move(cause), f, std::forward<Args>(args)...));
}

// Passing an error up. TRY(expr) evaluates a Result or Status and, when it
// holds an error, returns that error from the enclosing function (which
// returns a Result or Status). TRY_ASSIGN(lhs, expr) also moves the value
// into lhs:
//   TRY(settings::Save());
//   TRY_ASSIGN(auto text, lib::ReadFile(path));  // text is a std::string_view
#define TRY(...)                                                       \
  do {                                                                 \
    if (auto yorie_try_ = (__VA_ARGS__); !yorie_try_)                  \
      return std::unexpected(std::move(yorie_try_).error());           \
  } while (false)
#define TRY_ASSIGN(lhs, ...) YORIE_TRY_ASSIGN_(YORIE_TRY_CAT_(yorie_try_, __LINE__), lhs, __VA_ARGS__)
#define YORIE_TRY_CAT2_(a, b) a##b
#define YORIE_TRY_CAT_(a, b) YORIE_TRY_CAT2_(a, b)
#define YORIE_TRY_ASSIGN_(tmp, lhs, ...)                                          \
  auto tmp = (__VA_ARGS__);                                                       \
  if (!tmp) return std::unexpected(std::move(tmp).error());                       \
  lhs = *std::move(tmp)

// TRY_WRAP(expr, "failed to load {}", name) passes the error up wrapped as
// "failed to load <name>: <cause>"; TRY_ASSIGN_WRAP(lhs, expr, ...) likewise
// for a Result (an expr with a bare comma goes in parentheses).
#define TRY_WRAP(expr, ...)                                                      \
  do {                                                                           \
    if (auto yorie_try_ = (expr); !yorie_try_)                                   \
      return ::util::WrapFail(std::move(yorie_try_).error(), __VA_ARGS__);      \
  } while (false)
#define TRY_ASSIGN_WRAP(lhs, expr, ...) \
  YORIE_TRY_ASSIGN_WRAP_(YORIE_TRY_CAT_(yorie_try_, __LINE__), lhs, expr, __VA_ARGS__)
#define YORIE_TRY_ASSIGN_WRAP_(tmp, lhs, expr, ...)                                \
  auto tmp = (expr);                                                              \
  if (!tmp) return ::util::WrapFail(std::move(tmp).error(), __VA_ARGS__);        \
  lhs = *std::move(tmp)

// A fatal fault: an impossible state or a script authoring error. Only the
// frame loop's guard catches it.
struct StackFrame {
  std::string file;
  int line = 0;
};
std::vector<StackFrame> CurrentStack();  // innermost first; empty where unknown

class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& text) : std::runtime_error(text), stack_(CurrentStack()) {}
  const std::vector<StackFrame>& Stack() const { return stack_; }

 private:
  std::vector<StackFrame> stack_;
};

// Ends the process. Tests replace it to observe the exit status.
[[noreturn]] void Exit(int status);
using ExitHook = void (*)(int);  // must not return
void SetExitHook(ExitHook hook);

[[noreturn]] inline void Panic(const std::string& text) { throw Fault(text); }

template <typename... Args>
[[noreturn]] void Panicf(fmt::format_string<Args...> f, Args&&... args) {
  throw Fault(fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace util
