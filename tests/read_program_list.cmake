# Reads a program list as the build does: cmake -DLIST=<file> -P read_program_list.cmake
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/ProgramList.cmake")
read_program_list("${LIST}")
