/*
 * Builds two blocks of "name: value" lines that describe the device and the application, for use
 * at the head of a log. Both read from the current engine if there is one and still return text
 * when there is none. Each block starts with a line break, so it can follow a label on the same
 * line.
 */
#include "core/CLogExtension.h"

#include <sys/utsname.h>

#include "core/NiloText.h"
#include "engine/Engine.h"

namespace client {

std::string CLogExtension::GenerateDeviceInfo(std::string_view locale, std::string_view platform) {
  engine::SystemInfo info;
  // Without an engine the default SystemInfo is printed, so the set of lines stays the same.
  if (engine::Engine* const current = engine::Engine::Current()) {
    info = current->GetSystemInfo();
  }
  utsname machine{};
  // If uname fails the processor type is left empty.
  const std::string processorType = uname(&machine) == 0 ? machine.machine : "";
  std::string text = "\n";
  text += NiloText::FormatLocal("locale: {0}\n", locale);
  text += NiloText::FormatLocal("platform: {0}\n", platform);
  // Pointer size tells how this program was built: 8 bytes means a 64-bit build, whatever the
  // system itself could run.
  text += NiloText::FormatLocal("64bit: {0}\n", sizeof(void*) == 8);
  text += NiloText::FormatLocal("deviceModel: {0}\n", info.deviceModel);
  text += NiloText::FormatLocal("deviceName: {0}\n", info.deviceName);
  text += NiloText::FormatLocal("deviceType: {0}\n", "Desktop");
  text += NiloText::FormatLocal("deviceUniqueIdentifier: {0}\n", info.deviceUniqueIdentifier);
  text += NiloText::FormatLocal("operatingSystem: {0}\n", info.operatingSystem);
  text += NiloText::FormatLocal("processorCount: {0}\n", info.processorCount);
  text += NiloText::FormatLocal("processorType: {0}\n", processorType);
  text += NiloText::FormatLocal("processorFrequency: {0}\n", 0);
  text += NiloText::FormatLocal("graphicsDeviceName: {0}\n", info.graphicsDeviceName);
  text += NiloText::FormatLocal("systemMemorySize: {0}\n", info.systemMemorySize);
  text += NiloText::FormatLocal("graphicsMemorySize: {0}\n", info.graphicsMemorySize);
  return text;
}

std::string CLogExtension::GenerateApplicationInfo() {
  std::string text = "\n";
  // Without an engine the result is just the leading line break.
  if (engine::Engine* const current = engine::Engine::Current()) {
    const engine::Application& app = current->GetApplication();
    text += NiloText::FormatLocal("productName: {0}\n", app.ProductName());
    text += NiloText::FormatLocal("bundleIdentifier: {0}\n", app.Identifier());
    text += NiloText::FormatLocal("appVersion: {0}\n", app.Version());
  }
  return text;
}

}  // namespace client
