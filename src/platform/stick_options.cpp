/*
 * Reads the --stick-map text into the choices for the port's axes and buttons. Each value is cut
 * at its commas, each entry at its first equals sign, and the name picks the choice that the
 * source is parsed into. Entries build on the ones before them, and the caller's options are
 * replaced only when all have been accepted.
 */
#include "platform/stick_options.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/quoted_text.h"

namespace {

// The casts matter: std::tolower is undefined for the negative values a plain char can hold.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A whole number 0 .. 255 and nothing else.
bool ParseIndex(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, so "3x" fails. from_chars accepts a minus sign,
  // hence the test against 0.
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 255;
}

// "[DEVICE:]REST": splits off the device when there is one: digits alone are
// an index, anything else a name ("8BitDo Pro 2" is one). Names may hold
// colons of their own; the rest never does.
bool SplitDevice(std::string_view source, int& device, std::string& deviceName, std::string_view& rest) {
  const size_t colon = source.rfind(':');
  rest = source;
  if (colon == std::string_view::npos) return true;
  rest = source.substr(colon + 1);
  const std::string_view named = source.substr(0, colon);
  // "2:1" gives device 2, "Pad 2:1" a device named "Pad 2". Digits outside 0 to 255, as in
  // "300:1", are refused rather than taken for a name, and so is an empty device, as in ":1".
  if (named.find_first_not_of("0123456789") == std::string_view::npos) return ParseIndex(named, device);
  deviceName = named;
  return true;
}

bool ParseAxis(std::string_view source, PortAxisChoice& choice) {
  if (source == "-") {  // reverse whatever the default gives
    // Only this flag changes, so device and axis from an earlier entry remain: "Joy1X=2,Joy1X=-"
    // gives axis 2 reversed. In the other order the full source replaces the choice and the
    // reversal is lost.
    choice.reversed = true;
    return true;
  }
  PortAxisChoice parsed;
  std::string_view axis;
  if (!SplitDevice(source, parsed.device, parsed.deviceName, axis)) return false;
  if (axis.starts_with('-')) {
    parsed.reversed = true;
    axis.remove_prefix(1);
  }
  // With one minus removed above, "--1" arrives here as "-1" and is refused.
  if (!ParseIndex(axis, parsed.axis)) return false;
  choice = parsed;
  return true;
}

bool ParseButton(std::string_view source, PortButtonChoice& choice) {
  PortButtonChoice parsed;
  std::string_view button;
  if (!SplitDevice(source, parsed.device, parsed.deviceName, button) || !ParseIndex(button, parsed.button))
    return false;
  choice = parsed;
  return true;
}

const char* const kAxisNames[4] = {"Joy1X", "Joy1Y", "Joy2X", "Joy2Y"};
const char* const kButtonNames[4] = {"Joy1Button1", "Joy1Button2", "Joy2Button1", "Joy2Button2"};

bool ApplyEntry(std::string_view entry, StickOptions& options, std::string& error) {
  // The first equals sign separates, so a device name may contain others; a comma in one would
  // already have split the entry.
  const size_t equals = entry.find('=');
  if (equals == std::string_view::npos) {
    error = "--stick-map: '" + ControlBytesEscaped(entry) + "' is not NAME=SOURCE";
    return false;
  }
  const std::string_view name = entry.substr(0, equals);
  const std::string_view source = entry.substr(equals + 1);
  for (int i = 0; i < 4; ++i) {
    if (SameName(name, kAxisNames[i])) {
      if (ParseAxis(source, options.axes[i])) return true;
      error = "--stick-map: " + ControlBytesEscaped(name) + " wants [DEVICE:][-]AXIS or -, not '" +
              ControlBytesEscaped(source) + "'";
      return false;
    }
    if (SameName(name, kButtonNames[i])) {
      if (ParseButton(source, options.buttons[i])) return true;
      error = "--stick-map: " + ControlBytesEscaped(name) + " wants [DEVICE:]BUTTON, not '" +
              ControlBytesEscaped(source) + "'";
      return false;
    }
  }
  error = "--stick-map: unknown name '" + ControlBytesEscaped(name) + "' (Joy1X, Joy1Y, Joy2X, Joy2Y, Joy1Button1 ...)";
  return false;
}

}  // namespace

bool ParseStickOptions(const std::vector<std::string>& maps, bool sticksAsJoystick, StickOptions& options,
                       std::string& error) {
  // Parsed into a copy, so that a bad entry leaves options untouched.
  StickOptions parsed;
  parsed.sticksAsJoystick = sticksAsJoystick;
  for (const std::string& map : maps) {
    std::string_view rest = map;
    while (true) {
      const size_t comma = rest.find(',');
      // An empty entry is an error too, so "Joy1X=1," fails on the nothing after its comma.
      // Without a comma, substr takes all of the rest.
      if (!ApplyEntry(rest.substr(0, comma), parsed, error)) return false;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  options = parsed;
  return true;
}
