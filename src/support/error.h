#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "support/check.h"

namespace quarn {

/// A failure travelling up as a value. The message is the full text a user
/// sees; a wrapped error keeps its cause so callers and tests can ask what
/// lies underneath ("is this caused by X").
class Error {
 public:
  /// A plain error with the given message and no cause.
  explicit Error(std::string message, std::string kind = "")
      : message_(std::move(message)), kind_(std::move(kind)) {}

  /// The full message, causes included (the "outer: inner" text).
  const std::string& Message() const { return message_; }

  /// A short machine tag for sentinel errors (empty for most errors).
  const std::string& Kind() const { return kind_; }

  /// The wrapped cause, or null.
  const Error* Cause() const { return cause_.get(); }

  /// True when this error or any cause carries the given kind tag.
  bool Is(std::string_view kind) const {
    for (const Error* e = this; e != nullptr; e = e->Cause()) {
      if (!kind.empty() && e->kind_ == kind) return true;
    }
    return false;
  }

  /// True when this error or any cause has exactly this message.
  bool HasCauseMessage(std::string_view message) const {
    for (const Error* e = this; e != nullptr; e = e->Cause()) {
      if (e->message_ == message) return true;
    }
    return false;
  }

  friend Error Wrap(std::string message, Error cause);
  friend Error WrapMessage(std::string message, Error cause);

 private:
  std::string message_;
  std::string kind_;
  std::shared_ptr<const Error> cause_;
};

/// Wraps cause behind a prefix: the message becomes prefix + cause's message
/// (the prefix normally ends in ": "), as Go's "%w" formats produce.
inline Error Wrap(std::string prefix, Error cause) {
  Error e(prefix + cause.Message());
  e.cause_ = std::make_shared<const Error>(std::move(cause));
  return e;
}

/// Keeps cause reachable under a message that has already been formatted with
/// the cause's text somewhere inside it (for formats like "a: %w\n%s").
inline Error WrapMessage(std::string message, Error cause) {
  Error e(std::move(message));
  e.cause_ = std::make_shared<const Error>(std::move(cause));
  return e;
}

/// The value of a fallible operation, or the error that stopped it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    QUARN_CHECK(ok(), "value() on an error result: " + std::get<1>(v_).Message());
    return std::get<0>(v_);
  }
  const T& value() const& {
    QUARN_CHECK(ok(), "value() on an error result: " + std::get<1>(v_).Message());
    return std::get<0>(v_);
  }
  T&& value() && {
    QUARN_CHECK(ok(), "value() on an error result: " + std::get<1>(v_).Message());
    return std::get<0>(std::move(v_));
  }
  const Error& error() const {
    QUARN_CHECK(!ok(), "error() on a successful result");
    return std::get<1>(v_);
  }
  Error&& take_error() && {
    QUARN_CHECK(!ok(), "error() on a successful result");
    return std::get<1>(std::move(v_));
  }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> v_;
};

/// The outcome of a fallible operation that yields nothing.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    QUARN_CHECK(!ok(), "error() on a successful result");
    return *error_;
  }
  Error&& take_error() && {
    QUARN_CHECK(!ok(), "error() on a successful result");
    return std::move(*error_);
  }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

/// Success for a Status-returning function.
inline Status Ok() { return Status(); }

}  // namespace quarn

/// Returns the error of a failed Result/Status from the enclosing function.
#define QUARN_RETURN_IF_ERROR(expr)                          \
  do {                                                       \
    auto quarn_status_ = (expr);                             \
    if (!quarn_status_.ok()) return std::move(quarn_status_).take_error(); \
  } while (0)
