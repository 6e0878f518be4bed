; Holds the file named on its command line open, as an editor or a virus scanner may, until it is ended. Once it
; does, it says so with the file OUTPUT.ready beside itself.

Target amd64-unicode
RequestExecutionLevel user
SilentInstall silent
OutFile "${OUTPUT}"

!include FileFunc.nsh
!include LogicLib.nsh

Section
    ${GetParameters} $0
    FileOpen $1 $0 a
    FileOpen $2 "$EXEPATH.ready" w
    FileClose $2
    ${Do}
        Sleep 1000
    ${Loop}
SectionEnd
