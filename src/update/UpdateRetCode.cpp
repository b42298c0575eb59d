#include "update/UpdateRetCode.h"

#include <array>
#include <string>
#include <utility>

namespace client {
namespace {

using Row = std::pair<UpdateRetCode, std::string_view>;
#define CODE_ROW(name) Row{UpdateRetCode::name, #name}
constexpr std::array kNames{
    CODE_ROW(success), CODE_ROW(fail), CODE_ROW(cancel), CODE_ROW(invalid_param), CODE_ROW(fatal_error),
    CODE_ROW(sepfile), CODE_ROW(file_err), CODE_ROW(file_not_exist), CODE_ROW(file_read_err),
    CODE_ROW(file_write_err), CODE_ROW(pack_file_err), CODE_ROW(pack_file_broken), CODE_ROW(pack_file_invalid),
    CODE_ROW(zfile_broken), CODE_ROW(package_err), CODE_ROW(package_open_fail), CODE_ROW(package_create_fail),
    CODE_ROW(package_read_fail), CODE_ROW(package_write_fail), CODE_ROW(pack_err), CODE_ROW(pack_open_err),
    CODE_ROW(pack_read_err), CODE_ROW(pack_write_err), CODE_ROW(net_err), CODE_ROW(connect_fail),
    CODE_ROW(download_fail), CODE_ROW(net_partial_file), CODE_ROW(operation_timeouted), CODE_ROW(torven_ver_err),
    CODE_ROW(torven_no_ver_file), CODE_ROW(torven_invalid_ver_file), CODE_ROW(torven_version_too_new),
    CODE_ROW(patcher_ver_err), CODE_ROW(patcher_no_ver_file), CODE_ROW(patcher_invalid_ver_file),
    CODE_ROW(patcher_version_too_new), CODE_ROW(patcher_version_too_old), CODE_ROW(server_list_parse_err),
    CODE_ROW(server_list_no_file), CODE_ROW(role_list_parse_err), CODE_ROW(role_list_no_file),
    CODE_ROW(md5_not_match), CODE_ROW(disk_no_space), CODE_ROW(version_changed), CODE_ROW(io_err),
    CODE_ROW(urlarg_error), CODE_ROW(normal), CODE_ROW(active), CODE_ROW(download),
};
#undef CODE_ROW

}  // namespace

std::string_view UpdateRetCodeName(UpdateRetCode code) {
  for (const auto& [value, name] : kNames)
    if (value == code) return name;
  // Rare and never on a hot path; the text outlives the call.
  thread_local std::string number;
  number = std::to_string(static_cast<int>(code));
  return number;
}

}  // namespace client
