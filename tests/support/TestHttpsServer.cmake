# Links the local HTTPS test peer (tests/support/TestHttpsServer.h) into the
# test programs that use it. Run after the test targets exist.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
foreach(target engine_tests promotion_tests)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
  endif()
endforeach()
