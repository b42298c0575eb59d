// The application services of the engine: the run's directories, the platform identity, the
// product's name, identifier and version, the target frame rate and screen-sleep setting, network
// reachability, whether the game is playing, and quit.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

enum class RuntimePlatform { WindowsPlayer, Android, IPhonePlayer, LinuxPlayer };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The screen-sleep values: never sleep, or the device's own setting.
inline constexpr int kSleepTimeoutNeverSleep = -1;
inline constexpr int kSleepTimeoutSystemSetting = -2;

class Application {
public:
    explicit Application(Engine& engine) : engine_(engine) {}

    // Where the game may write for good (the client's run folder).
    const std::filesystem::path& PersistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }
    // The read-only files shipped with the application for copying out (the base resources).
    const std::filesystem::path& StreamingAssetsPath() const { return streamingAssetsPath_; }
    void SetStreamingAssetsPath(std::filesystem::path path) { streamingAssetsPath_ = std::move(path); }
    // The application's own data folder (the resource root).
    const std::filesystem::path& DataPath() const { return dataPath_; }
    void SetDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }
    const std::filesystem::path& TemporaryCachePath() const { return temporaryCachePath_; }
    void SetTemporaryCachePath(std::filesystem::path path) { temporaryCachePath_ = std::move(path); }

    RuntimePlatform Platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    bool IsMobilePlatform() const { return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer; }
    static const char* PlatformName(RuntimePlatform platform);

    const std::string& ProductName() const { return productName_; }
    void SetProductName(std::string name) { productName_ = std::move(name); }
    const std::string& Identifier() const { return identifier_; }
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& Version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }
    const std::string& CompanyName() const { return companyName_; }
    void SetCompanyName(std::string name) { companyName_ = std::move(name); }
    // The engine's own version, as the about lines of the developer pages show it.
    static const char* EngineVersion() { return kEngineVersion; }

    // Frames per second in real-time mode and the step of fixed mode; -1 for the default (30).
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    NetworkReachability InternetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    bool IsPlaying() const;
    // Ends the game at the end of the current frame (the next one when called between frames).
    void Quit();

private:
    Engine& engine_;
    std::filesystem::path persistentDataPath_;
    std::filesystem::path streamingAssetsPath_;
    std::filesystem::path dataPath_;
    std::filesystem::path temporaryCachePath_;
    RuntimePlatform platform_ = RuntimePlatform::WindowsPlayer;
    std::string productName_ = "client";
    std::string identifier_ = "com.example.client";
    std::string version_ = "1.0";
    std::string companyName_ = "DefaultCompany";
    static constexpr const char* kEngineVersion = "headless 1.0";
    int targetFrameRate_ = -1;
    int sleepTimeout_ = kSleepTimeoutSystemSetting;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
