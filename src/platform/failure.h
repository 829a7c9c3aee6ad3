#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kelbra {

// Failure codes of the platform layer. Only kDeviceFault changes what the failure
// handler does; the others are told apart for the reader of a location number.
inline constexpr int kResumeWithoutFailure = 20;
inline constexpr int kDeviceFault = 25;
inline constexpr int kFileNotOpen = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathAccessError = 75;
inline constexpr int kPathNotFound = 76;

// Thrown by every operation that fails; the flow catches it together with the
// location number in force and hands both to the failure handler. The cause, when
// known, is what the system said, for the line under the handler's message.
struct Failure : std::exception {
  explicit Failure(int failureCode, std::string why = {})
      : code(failureCode), cause(std::move(why)) {}
  const char* what() const noexcept override { return "kelbra failure"; }
  int code;
  std::string cause;
};

// The system's own words for an errno value ("No space left on device"), with the
// file's name after them when one is given.
std::string systemCause(int error, const std::string& name = {});

// Standard input ran out while the program waited for a key or a line.
struct EndOfInput : std::exception {
  const char* what() const noexcept override { return "end of input"; }
};

}  // namespace kelbra
