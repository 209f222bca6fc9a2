# Writes the desktop entry when it is installed, since its command names the prefix given then.
#
# Needs VELMORA_COMMAND, the command below the prefix, and VELMORA_DESKTOP_ENTRY, the entry with @VELMORA_EXEC@.

set(command "${CMAKE_INSTALL_PREFIX}/${VELMORA_COMMAND}")
# Inside the double quotes of a command line these four take a backslash; the entry's string then doubles
# every backslash, and a per cent sign stands for itself only when doubled.
foreach(character "\\" "\"" "`" "$")
  string(REPLACE "${character}" "\\${character}" command "${command}")
endforeach()
string(REPLACE "\\" "\\\\" command "${command}")
string(REPLACE "%" "%%" command "${command}")
set(VELMORA_EXEC "\"${command}\" %f")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/velmora.desktop")
message(STATUS "Installing: ${entry}")
configure_file(${VELMORA_DESKTOP_ENTRY} ${entry} @ONLY)
