# Which system's files a target is built with is decided here alone. Each folder
# names all of its files and sorts its system files by kind: Windows files;
# POSIX files, which use only what every POSIX system has; and Linux files,
# which use calls only Linux has (getdents64, O_PATH, copy_file_range,
# sync_file_range, the file systems' magic numbers). A build for Linux takes
# the POSIX and the Linux files, a build for Windows the Windows files, with
# the system libraries they call.
function(kolvex_system_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 system "" "" "WINDOWS;WINDOWS_LIBRARIES;POSIX;LINUX")
  if(system_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kolvex_system_sources(${target}): unsorted ${system_UNPARSED_ARGUMENTS}")
  endif()
  if(WIN32)
    target_sources(${target} PRIVATE ${system_WINDOWS})
    target_link_libraries(${target} PRIVATE ${system_WINDOWS_LIBRARIES})
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_sources(${target} PRIVATE ${system_POSIX} ${system_LINUX})
  else()
    message(FATAL_ERROR "Kolvex builds for Linux and Windows, not for ${CMAKE_SYSTEM_NAME}")
  endif()
endfunction()
