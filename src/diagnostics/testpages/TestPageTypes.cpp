#include "diagnostics/testpages/TestPageTypes.h"

#include "diagnostics/testpages/CrashReportTest.h"
#include "diagnostics/testpages/LoadCube.h"
#include "diagnostics/testpages/TableTest.h"
#include "diagnostics/testpages/TestCommon.h"
#include "diagnostics/testpages/TestLoadABs.h"
#include "diagnostics/testpages/TestSorrel.h"

namespace client {

void RegisterTestPageTypes() {
  Test::CrashReportTest::RegisterType();
  Test::TestSorrel::RegisterType();
  Test::TestCommon::RegisterType();
  TestLoadABs::RegisterType();
  LoadCube::RegisterType();
  TableTest::RegisterType();
}

}  // namespace client
