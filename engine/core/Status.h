#pragma once
// The outcome of a call that can fail without throwing: success, or a failure with its reason.
// Codecs and typed readers throw instead; these are for calls whose failure is an ordinary
// answer (a refused address, a missing file, a screenshot that could not be written).
//
//   engine::Status Save(const std::string& path);
//   if (engine::Status saved = Save(path); !saved) Debug::LogWarning(saved.error());
//
//   engine::Result<Table> Load(const std::filesystem::path& file);
//   if (auto table = Load(file)) Use(*table); else Debug::LogWarning(table.error());

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
public:
    // Success.
    Status() = default;
    static Status Ok() { return {}; }
    // A failure; an empty reason reads "failed".
    static Status Error(std::string reason) {
        Status status;
        status.failed_ = true;
        status.error_ = reason.empty() ? std::string("failed") : std::move(reason);
        return status;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // The reason of a failure; "" on success.
    const std::string& error() const { return error_; }

    friend bool operator==(const Status& a, const Status& b) = default;

private:
    bool failed_ = false;
    std::string error_;
};

// A value, or the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // From a failure; a successful status without a value counts as a failure too.
    Result(Status failure) : status_(failure.ok() ? Status::Error("no value") : std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return status_.error(); }
    const Status& status() const { return status_; }

    // The value; throws std::logic_error on a failure (reading it then is a programming error).
    T& value() & { return Checked(); }
    const T& value() const& { return const_cast<Result*>(this)->Checked(); }
    T&& value() && { return std::move(Checked()); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T value_or(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    T value_or(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

private:
    T& Checked() {
        if (!value_) throw std::logic_error("Result read without a value: " + status_.error());
        return *value_;
    }

    std::optional<T> value_;
    Status status_;
};

} // namespace engine
