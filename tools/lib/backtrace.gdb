# What tools/run.sh --gdb has gdb do: run the program; if a signal stops it
# (a crash), show the calls that led there, innermost first, and end with
# the status the program would have had (128 + the signal's number);
# otherwise end with the program's own status.
set pagination off
set confirm off
run
if $_isvoid($_exitcode)
  backtrace
  quit 128 + $_siginfo.si_signo
end
quit $_exitcode
