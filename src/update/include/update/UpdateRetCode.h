// The update engine's result codes: every phase and pack routine ends with one, and logs and box
// texts print it by name.
#pragma once

#include <string_view>

namespace client {

enum class UpdateRetCode : int {
  success = 0,
  fail = 1,
  cancel = 2,
  invalid_param = 3,
  fatal_error = 4,
  sepfile = 5,
  file_err = 101,
  file_not_exist = 102,
  file_read_err = 103,
  file_write_err = 104,
  pack_file_err = 105,
  pack_file_broken = 106,
  pack_file_invalid = 107,
  zfile_broken = 108,
  package_err = 109,
  package_open_fail = 110,
  package_create_fail = 111,
  package_read_fail = 112,
  package_write_fail = 113,
  pack_err = 201,
  pack_open_err = 202,
  pack_read_err = 203,
  pack_write_err = 204,
  net_err = 301,
  connect_fail = 302,
  download_fail = 303,
  net_partial_file = 304,
  operation_timeouted = 305,
  torven_ver_err = 401,
  torven_no_ver_file = 402,
  torven_invalid_ver_file = 403,
  torven_version_too_new = 404,
  patcher_ver_err = 405,
  patcher_no_ver_file = 406,
  patcher_invalid_ver_file = 407,
  patcher_version_too_new = 408,
  patcher_version_too_old = 409,
  server_list_parse_err = 501,
  server_list_no_file = 502,
  role_list_parse_err = 551,
  role_list_no_file = 552,
  md5_not_match = 901,
  disk_no_space = 902,
  version_changed = 903,
  io_err = 904,
  urlarg_error = 905,
  normal = 1001,
  active = 1002,
  download = 1003,
};

// The code's name ("md5_not_match"); the number as text for a value outside the enumeration.
std::string_view UpdateRetCodeName(UpdateRetCode code);

}  // namespace client
