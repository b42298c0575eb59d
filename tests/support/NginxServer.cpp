#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace client::test {
namespace {

constexpr const char* kCertificates[] = {"server", "wrongname", "expired", "untrusted"};

std::filesystem::path MakeTempFolder(const char* pattern) {
  std::string path = (std::filesystem::temp_directory_path() / pattern).string();
  if (mkdtemp(path.data()) == nullptr) return {};
  return path;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct CertificateFolder {
  std::filesystem::path path;
  ~CertificateFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

NginxServer::~NginxServer() {
  Stop();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

const std::filesystem::path& NginxServer::Certificates() {
  static const CertificateFolder folder{[] {
    std::filesystem::path made = MakeTempFolder("client-certs-XXXXXX");
    const std::string command = std::string("bash '") + CLIENT_TOOLS_DIR + "/make-test-certs.sh' '" + made.string() + "'";
    if (made.empty() || std::system(command.c_str()) != 0) std::cerr << "NginxServer: certificates not made\n";
    return made;
  }()};
  return folder.path;
}

std::string NginxServer::Url(const std::string& path, const std::string& certificate) const {
  return "https://127.0.0.1:" + std::to_string(Port(certificate)) + "/" + path;
}

std::string NginxServer::AccessLog() const { return ReadAll(folder_ / "access.log"); }

bool NginxServer::Start(const std::filesystem::path& root, int faultPort) {
  const auto& certs = Certificates();
  if (certs.empty()) return false;
  folder_ = MakeTempFolder("client-nginx-XXXXXX");
  if (folder_.empty()) return false;
  // A port found free can be taken before nginx binds it; a few fresh tries settle that.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Launch(root, faultPort)) return true;
  }
  std::cerr << "NginxServer: nginx did not start:\n" << ReadAll(folder_ / "error.log");
  return false;
}

bool NginxServer::Launch(const std::filesystem::path& root, int faultPort) {
  const auto& certs = Certificates();
  ports_.clear();
  for (const char* name : kCertificates) ports_[name] = FreePort();
  const std::string dir = folder_.string();
  std::filesystem::create_directories(folder_ / "tmp");
  // Each try reads only its own nginx's complaints.
  std::error_code ignored;
  std::filesystem::remove(folder_ / "error.log", ignored);
  std::filesystem::remove(folder_ / "nginx.pid", ignored);
  std::ofstream conf(folder_ / "nginx.conf");
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
       << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log warn;\n"
       << "events { worker_connections 64; }\nhttp {\n"
       << "  access_log " << dir << "/access.log;\n"
       << "  client_body_temp_path " << dir << "/tmp/body;\n  proxy_temp_path " << dir << "/tmp/proxy;\n"
       << "  fastcgi_temp_path " << dir << "/tmp/fastcgi;\n  uwsgi_temp_path " << dir << "/tmp/uwsgi;\n"
       << "  scgi_temp_path " << dir << "/tmp/scgi;\n"
       << "  types { text/plain txt; application/json json; text/xml xml; image/png png; }\n"
       << "  default_type application/octet-stream;\n  client_max_body_size 32m;\n";
  for (const char* name : kCertificates) {
    conf << "  server {\n    listen 127.0.0.1:" << ports_[name] << " ssl;\n"
         << "    ssl_certificate " << (certs / (std::string(name) + ".pem")).string() << ";\n"
         << "    ssl_certificate_key " << (certs / (std::string(name) + ".key")).string() << ";\n"
         << "    root " << root.string() << ";\n";
    if (faultPort != 0) {
      conf << "    location /fault/ { proxy_pass http://127.0.0.1:" << faultPort
           << "; proxy_buffering off; proxy_request_buffering off; proxy_http_version 1.1; }\n";
    }
    conf << "  }\n";
  }
  conf << "}\n";
  conf.close();

  const std::string confPath = (folder_ / "nginx.conf").string();
  const std::string prefix = dir + "/";
  const char* argv[] = {"nginx", "-p", prefix.c_str(), "-c", confPath.c_str(), nullptr};
  if (posix_spawnp(&pid_, "nginx", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    pid_ = -1;
    return false;
  }
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    bool all = true;
    for (const auto& [name, port] : ports_) all = all && Accepts(port);
    // Another program may have taken a port between the pick and nginx's bind: then the port
    // accepts, but not for us, and nginx says so in its log while it keeps retrying. Its pid
    // file is written only once every port is bound, so until then an answer proves nothing.
    if (all && ReadAll(folder_ / "error.log").find("bind()") != std::string::npos) {
      Stop();
      return false;
    }
    if (all && ReadAll(folder_ / "nginx.pid") == std::to_string(pid_) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Stop();
  return false;
}

void NginxServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

}  // namespace client::test
