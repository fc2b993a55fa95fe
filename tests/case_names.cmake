# Fails when a parameterised case still carries gtest's bare index as its name ("Suite.Test/3"):
# every instantiation names its cases (see support/case_name.hpp).
# cmake -DCTEST=<ctest> -DBUILD_DIR=<build tree> -P case_names.cmake
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*/[0-9]+(\\.[^\n]*)?\n" unnamed "${listing}")
if(unnamed)
  string(REGEX REPLACE "Test +#[0-9]+: " "  " unnamed "${unnamed}")
  list(JOIN unnamed "" unnamed)
  message(FATAL_ERROR "parameterised cases named by their index; give each instantiation a "
                      "name generator such as cases::ByName():\n${unnamed}")
endif()
