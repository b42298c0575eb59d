// The peers every update test talks to: one nginx (with the fault server behind it) serving a
// scratch folder, started once per test program, and the test authority trusted beside the
// system's roots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/FaultServer.h"
#include "support/NginxServer.h"
#include "update/CertificateCheck.h"
#include "update/TransferLimits.h"

namespace client::test {

class HttpPeers {
 public:
  static HttpPeers& Get() {
    static HttpPeers peers;
    return peers;
  }

  bool Up() const { return up_; }
  NginxServer& Nginx() { return nginx_; }
  FaultServer& Faults() { return *faults_; }
  const std::filesystem::path& Root() const { return root_; }
  std::string Url(const std::string& path) const { return nginx_.Url(path); }

  // A file of the served folder.
  void Serve(const std::string& name, const std::string& content) const { WriteFile(root_ / name, content); }

  static void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  HttpPeers() : faults_(std::make_unique<FaultServer>()) {
    root_ = std::filesystem::temp_directory_path() / ("client-http-root-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    up_ = nginx_.Start(root_, faults_->Port()) &&
          CertificateCheck::SetExtraRootsFile(NginxServer::Certificates() / "ca.pem");
    // Stalls are provoked on purpose; two quiet seconds are enough to call a transfer dead.
    TransferLimits::Set(20, 2);
  }
  ~HttpPeers() {
    nginx_.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::unique_ptr<FaultServer> faults_;
  NginxServer nginx_;
  std::filesystem::path root_;
  bool up_ = false;
};

// A scratch folder per test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "client-update-XXXXXX").string();
    if (mkdtemp(path.data()) != nullptr) path_ = path;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

#define REQUIRE_PEERS() ASSERT_TRUE(::client::test::HttpPeers::Get().Up()) << "nginx did not start"

}  // namespace client::test
