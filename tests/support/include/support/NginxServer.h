// Our own nginx on 127.0.0.1 for the HTTP tests: a configuration in a temporary folder (no
// daemon, no master process, pid, logs and temp paths inside it), one TLS server per test
// certificate, all serving one folder, with "/fault/" proxied to a FaultServer when one is
// given. Ports are chosen free and retried a few times; the instance is stopped by its own pid.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace client::test {

class NginxServer {
 public:
  // The certificates of tools/make-test-certs.sh, made once per process.
  static const std::filesystem::path& Certificates();

  // Serves `root`; `faultPort` 0 leaves "/fault/" unproxied. False (with a message on stderr)
  // when nginx did not come up.
  bool Start(const std::filesystem::path& root, int faultPort = 0);
  void Stop();
  // Stops nginx and removes its folder.
  ~NginxServer();

  // The port of the server presenting "server", "wrongname", "expired" or "untrusted".
  int Port(const std::string& certificate = "server") const { return ports_.at(certificate); }
  // "https://127.0.0.1:<port>/<path>" on the trusted server.
  std::string Url(const std::string& path, const std::string& certificate = "server") const;
  std::string AccessLog() const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  bool Launch(const std::filesystem::path& root, int faultPort);

  std::filesystem::path folder_;
  std::map<std::string, int> ports_;
  pid_t pid_ = -1;
};

}  // namespace client::test
