; The per-user installer and uninstaller. It never asks for elevation and never touches the user's data.
;
;   /S  silent      /P  passive: progress only, no questions      /R  start Tarvel afterwards
;
; packaging/installer.ts defines VERSION, IDENTIFIER, ICON, PAYLOAD (the folder to install), OUTPUT and COMPRESS.

Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor lzma
SetCompress ${COMPRESS}
AllowSkipFiles off

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include WinMessages.nsh
!include WinVer.nsh

!define WINDOWS_KEY "Software\Microsoft\Windows\CurrentVersion"
!define UNINSTALL_KEY "${WINDOWS_KEY}\Uninstall\tarvel"
!define SCHEME_KEY "Software\Classes\tarvel"
!define CODEX_TARGET "x86_64-pc-windows-msvc"

Name "Tarvel"
BrandingText "Tarvel ${VERSION}"
OutFile "${OUTPUT}"
; Not $LOCALAPPDATA\tarvel, which is the program's own to delete when it cleans up.
InstallDir "$LOCALAPPDATA\Programs\tarvel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "tarvel"
VIAddVersionKey /LANG=0 "FileDescription" "Tarvel Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "tarvel"

Var Passive
Var Failed

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvel.exe"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Windows' own language decides; the first is the default.
!insertmacro MUI_LANGUAGE SimpChinese
!insertmacro MUI_LANGUAGE English
LangString TooOld ${LANG_SIMPCHINESE} "Tarvel 需要 Windows 10 或更高版本。"
LangString TooOld ${LANG_ENGLISH} "Tarvel needs Windows 10 or later."
LangString InUse ${LANG_SIMPCHINESE} "部分文件无法替换。请退出 Tarvel 和 Codex 后重新运行安装程序。"
LangString InUse ${LANG_ENGLISH} "Some files could not be replaced. Quit Tarvel and Codex, then run Setup again."

; Every name in the installation folder that is ours. Nothing else there is ever deleted.
!macro ForEachEntry ACTION
    !insertmacro ${ACTION} binaries
    !insertmacro ${ACTION} licences
    !insertmacro ${ACTION} marketplace
    !insertmacro ${ACTION} codex.exe
    !insertmacro ${ACTION} codex-code-mode-host.exe
    !insertmacro ${ACTION} codex-command-runner.exe
    !insertmacro ${ACTION} codex-windows-sandbox-setup.exe
    !insertmacro ${ACTION} tarvel-automation.exe
    !insertmacro ${ACTION} tarvel-voice-sidecar.exe
    !insertmacro ${ACTION} tarvel.exe
!macroend

; Asks a running Tarvel to quit, which also stops its children, and ends it when it will not.
!macro QuitRunningCopy
    FindWindow $0 "${IDENTIFIER}"
    ${If} $0 P<> 0
        System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1)"
        System::Call "kernel32::OpenProcess(i 0x100001, i 0, i r1) p .r2" ; SYNCHRONIZE | PROCESS_TERMINATE
        System::Call "user32::PostMessage(p r0, i ${WM_CLOSE}, p 0, p 0)"
        System::Call "kernel32::WaitForSingleObject(p r2, i 20000) i .r3"
        ${If} $3 <> 0
            System::Call "kernel32::TerminateProcess(p r2, i 1)"
            System::Call "kernel32::WaitForSingleObject(p r2, i 5000)"
        ${EndIf}
        System::Call "kernel32::CloseHandle(p r2)"
    ${EndIf}
!macroend

; A running program (Codex keeps the automation sidecar open) cannot be deleted, but it can be moved. So old files are
; moved to a new folder $R0 inside `outgoing`, and what cannot be deleted there now goes with the next installation.
!macro MakeOutgoingFolder
    CreateDirectory "$INSTDIR\outgoing"
    GetTempFileName $R0 "$INSTDIR\outgoing"
    Delete $R0
    CreateDirectory $R0
!macroend

!macro MoveOut NAME
    Rename "$INSTDIR\${NAME}" "$R0\${NAME}"
!macroend

!macro Replace NAME
    ${If} $Failed != 1
        !insertmacro MoveOut ${NAME}
        ClearErrors
        Rename "$INSTDIR\incoming\${NAME}" "$INSTDIR\${NAME}"
        ${IfThen} ${Errors} ${|} StrCpy $Failed 1 ${|}
    ${EndIf}
!macroend

!macro Restore NAME
    ${If} ${FileExists} "$R0\${NAME}"
        Rename "$INSTDIR\${NAME}" "$INSTDIR\incoming\${NAME}"
        Rename "$R0\${NAME}" "$INSTDIR\${NAME}"
    ${EndIf}
!macroend

; The page looks for the Codex programs under their per-target names. A hard link spares a second copy.
!macro AddTargetName NAME
    StrCpy $0 "$INSTDIR\incoming\${NAME}.exe"
    StrCpy $1 "$INSTDIR\incoming\binaries\${NAME}-${CODEX_TARGET}.exe"
    System::Call "kernel32::CreateHardLinkW(w r1, w r0, p 0) i .r2"
    ${IfThen} $2 = 0 ${|} CopyFiles /SILENT $0 $1 ${|}
!macroend

!macro HasOption OPTION RESULT
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 ${OPTION} $1
    StrCpy ${RESULT} 0
    ${IfNotThen} ${Errors} ${|} StrCpy ${RESULT} 1 ${|}
!macroend

Function .onInit
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_ICONSTOP "$(TooOld)" /SD IDOK
        Abort
    ${EndIf}
    !insertmacro HasOption /P $Passive
FunctionEnd

Function SkipWhenPassive
    ${IfThen} $Passive = 1 ${|} Abort ${|}
FunctionEnd

; Everything is unpacked before anything is replaced, so a full disk leaves the installed copy as it was.
Function Unpack
    RMDir /r "$INSTDIR\incoming"
    SetOutPath "$INSTDIR\incoming"
    File /r "${PAYLOAD}/*"
    CreateDirectory "$INSTDIR\incoming\binaries"
    !insertmacro AddTargetName codex
    !insertmacro AddTargetName codex-code-mode-host
    SetOutPath $INSTDIR
FunctionEnd

; All of the new version, or all of the old.
Function SwapIn
    !insertmacro QuitRunningCopy
    !insertmacro MakeOutgoingFolder
    !insertmacro ForEachEntry Replace
    ${If} $Failed = 1
        !insertmacro ForEachEntry Restore
    ${EndIf}
    RMDir /r "$INSTDIR\incoming"
    RMDir /r "$INSTDIR\outgoing"
    ${IfThen} $Failed = 1 ${|} Abort "$(InUse)" ${|}
FunctionEnd

Function Register
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tarvel.lnk" "$INSTDIR\tarvel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarvel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "tarvel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" $INSTDIR
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

Section
    Call Unpack
    Call SwapIn
    Call Register
    SetAutoClose true
SectionEnd

Function .onInstSuccess
    !insertmacro HasOption /R $2
    ${If} $2 = 1
        Exec '"$INSTDIR\tarvel.exe"'
    ${EndIf}
FunctionEnd

Section Uninstall
    !insertmacro QuitRunningCopy
    !insertmacro MakeOutgoingFolder
    !insertmacro ForEachEntry MoveOut
    RMDir /r "$INSTDIR\incoming"
    RMDir /r "$INSTDIR\outgoing"
    Delete "$INSTDIR\uninstall.exe"
    RMDir $INSTDIR
    Delete "$SMPROGRAMS\Tarvel.lnk"

    DeleteRegValue HKCU "${WINDOWS_KEY}\Run" "tarvel"
    DeleteRegValue HKCU "${WINDOWS_KEY}\Explorer\StartupApproved\Run" "tarvel"
    DeleteRegKey HKCU "${SCHEME_KEY}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
