#pragma once
// The one way a function reports an ordinary failure: it returns a Result
// holding either its value or a message that says what went wrong, in words
// fit for the log ("cannot open /data/x.pack: No such file or directory").
//
//     eng::Result<TexturePtr> t = LoadImageFile(path);
//     if (!t) Debug::Log("no picture: " + t.error());
//     else Show(*t);
//
// A function fails with `return eng::Error("what went wrong");`. Result<void>
// carries no value: a default-constructed one is a success. Asking a failed
// Result for its value is a fault in the caller and throws.

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace eng {

// The message of a failure, on its way into a Result of any type.
struct Error {
    explicit Error(std::string message) : message(std::move(message)) {}
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        Check();
        return std::get<0>(state_);
    }
    const T& value() const& {
        Check();
        return std::get<0>(state_);
    }
    T&& value() && {
        Check();
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The failure's message; empty for a success.
    const std::string& error() const {
        static const std::string kNone;
        return ok() ? kNone : std::get<1>(state_).message;
    }

private:
    void Check() const {
        if (!ok()) throw std::logic_error("value() of a failed result: " + error());
    }
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

}  // namespace eng
