; The per-user installer and uninstaller. It never asks for elevation, and it touches nothing in the installation
; folder but what it put there: the user's data, and the user's own files in a folder that they chose, stay.
;
;   /S  silent      /P  passive: progress only, no questions      /R  start Tarvel afterwards
;
; packaging/installer.ts defines VERSION, IDENTIFIER, ICON, PAYLOAD (the folder to install), FILE_LIST, CODEX_TARGET,
; OUTPUT and COMPRESS.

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
Var GivenUp
; Tells the version in place, when it starts again, why it is still there. Tarvel reads the same words.
Var RestartArgument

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
; Whether the user ran Setup or Tarvel updated itself, the version in place goes on.
LangString InUse ${LANG_SIMPCHINESE} "未能安装 Tarvel ${VERSION}：另一个程序（例如 Codex）正占用它的部分文件。现有版本保持不变；请关闭该程序后重试。"
LangString InUse ${LANG_ENGLISH} "Tarvel ${VERSION} was not installed: another program, such as Codex, holds some of its files open. The version in place is kept; close that program and try again."

; FILE_LIST names the list of what an installation put there, which lies beside the programs: its folders first, each
; with a backslash at its end and deeper ones before those that hold them, then its files. Nothing else in the
; installation folder is ever touched.

; Marks a folder that an installation made for its own work. Tarvel looks for the same name when it starts.
!define OWN_MARK ".tarvel-setup"

; The new version's files, and the old one's on their way out.
Var Incoming
Var IncomingMark
Var Outgoing
Var OutgoingMark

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

; A new folder in $INSTDIR, under a name that nothing there has yet. Its mark stays open while we work in it, so that
; nobody can take it for one that a killed installation left.
!macro MakeOwnFolder FOLDER MARK
    GetTempFileName ${FOLDER} $INSTDIR
    Delete ${FOLDER}
    CreateDirectory ${FOLDER}
    FileOpen ${MARK} "${FOLDER}\${OWN_MARK}" w
!macroend

; What cannot be deleted now (Codex keeps the automation sidecar running) keeps its mark, and goes the next time.
!macro RemoveOwnFolder FOLDER MARK
    ${If} ${FOLDER} != ""
        FileClose ${MARK}
        RMDir /r ${FOLDER}
        ${If} ${FileExists} "${FOLDER}\*.*"
            FileOpen ${MARK} "${FOLDER}\${OWN_MARK}" w
            FileClose ${MARK}
        ${EndIf}
        StrCpy ${FOLDER} ""
    ${EndIf}
!macroend

; Calls FUNCTION with each entry of the list of files LIST in $R7, unless LIST is missing.
!macro ForEachListed LIST FUNCTION
    StrCpy $R8 "${LIST}"
    GetFunctionAddress $R9 ${FUNCTION}
    !ifdef __UNINSTALL__
        Call un.ForEachListed
    !else
        Call ForEachListed
    !endif
!macroend

; A test for LogicLib: whether the entry in $R7 is a folder.
!define IsListedFolder `"" ListedFolder ""`
!macro _ListedFolder _a _b _t _f
    StrCpy $_LOGICLIB_TEMP $R7 1 -1
    StrCmp $_LOGICLIB_TEMP "\" `${_t}` `${_f}`
!macroend

; What the installer and the uninstaller share.
!macro SharedFunctions PREFIX
    Function ${PREFIX}ForEachListed
        ClearErrors
        FileOpen $R6 $R8 r
        ${IfThen} ${Errors} ${|} Return ${|}
        ${Do}
            ClearErrors
            FileReadUTF16LE $R6 $R7
            ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
            ; The line's end.
            ${Do}
                StrCpy $R5 $R7 1 -1
                ${If} $R5 != "$\r"
                ${AndIf} $R5 != "$\n"
                    ${ExitDo}
                ${EndIf}
                StrCpy $R7 $R7 -1
            ${Loop}
            ${IfThen} $R7 != "" ${|} Call $R9 ${|}
        ${Loop}
        FileClose $R6
    FunctionEnd

    ; Removes the folders that a killed installation left, once nobody holds their mark open.
    Function ${PREFIX}RemoveLeftovers
        FindFirst $0 $1 "$INSTDIR\*.*"
        ${DoWhile} $1 != ""
            ${If} $1 != "."
            ${AndIf} $1 != ".."
            ${AndIf} ${FileExists} "$INSTDIR\$1\${OWN_MARK}"
                ClearErrors
                Delete "$INSTDIR\$1\${OWN_MARK}"
                ${IfNotThen} ${Errors} ${|} RMDir /r "$INSTDIR\$1" ${|}
            ${EndIf}
            FindNext $0 $1
        ${Loop}
        FindClose $0
    FunctionEnd

    ; A running program cannot be deleted, but it can be moved: so what is ours goes to $Outgoing first. Only files
    ; move, as a folder would take along what the user keeps in it.
    Function ${PREFIX}MoveOut
        ${If} ${IsListedFolder}
            CreateDirectory "$Outgoing\$R7"
        ${ElseIf} ${FileExists} "$INSTDIR\$R7"
        ${AndIfNot} ${FileExists} "$INSTDIR\$R7\*.*"
            Rename "$INSTDIR\$R7" "$Outgoing\$R7"
        ${EndIf}
    FunctionEnd

    ; Only a folder that is empty goes, so what the user keeps in one of ours stays with it.
    Function ${PREFIX}RemoveEmptyFolder
        ${If} ${IsListedFolder}
            RMDir "$INSTDIR\$R7"
        ${EndIf}
    FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

Function MoveIn
    ${If} ${IsListedFolder}
        CreateDirectory "$INSTDIR\$R7"
    ${ElseIf} $Failed != 1
        ClearErrors
        Rename "$Incoming\$R7" "$INSTDIR\$R7"
        ${IfThen} ${Errors} ${|} StrCpy $Failed 1 ${|}
    ${EndIf}
FunctionEnd

; Undoes MoveIn for a file that it moved.
Function MoveBack
    ${IfNot} ${IsListedFolder}
    ${AndIfNot} ${FileExists} "$Incoming\$R7"
        Rename "$INSTDIR\$R7" "$Incoming\$R7"
    ${EndIf}
FunctionEnd

; Undoes MoveOut.
Function Restore
    ${IfNot} ${IsListedFolder}
    ${AndIf} ${FileExists} "$Outgoing\$R7"
        Rename "$Outgoing\$R7" "$INSTDIR\$R7"
    ${EndIf}
FunctionEnd

; The page looks for the Codex programs under their per-target names. A hard link spares a second copy.
!macro AddTargetName NAME
    StrCpy $0 "$Incoming\${NAME}.exe"
    StrCpy $1 "$Incoming\binaries\${NAME}-${CODEX_TARGET}.exe"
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
    CreateDirectory $INSTDIR
    Call RemoveLeftovers
    !insertmacro MakeOwnFolder $Incoming $IncomingMark
    SetOutPath $Incoming
    File /r "${PAYLOAD}/*"
    CreateDirectory "$Incoming\binaries"
    !insertmacro AddTargetName codex
    !insertmacro AddTargetName codex-code-mode-host
    SetOutPath $INSTDIR
FunctionEnd

; All of the new version, or all of the old. An older version that kept no list leaves only the names that this one
; has, which are ours all the same.
Function SwapIn
    !insertmacro QuitRunningCopy
    !insertmacro MakeOwnFolder $Outgoing $OutgoingMark
    !insertmacro ForEachListed "$INSTDIR\${FILE_LIST}" MoveOut
    !insertmacro ForEachListed "$Incoming\${FILE_LIST}" MoveOut
    !insertmacro ForEachListed "$Incoming\${FILE_LIST}" MoveIn
    ${If} $Failed = 1
        !insertmacro ForEachListed "$Incoming\${FILE_LIST}" MoveBack
        !insertmacro ForEachListed "$INSTDIR\${FILE_LIST}" Restore
        !insertmacro ForEachListed "$Incoming\${FILE_LIST}" Restore
        !insertmacro ForEachListed "$Incoming\${FILE_LIST}" RemoveEmptyFolder
        StrCpy $RestartArgument "--update-files-in-use=${VERSION}"
        Call GiveUp
        Abort "$(InUse)"
    ${EndIf}
    ; What the old version had and this one has not.
    !insertmacro ForEachListed "$INSTDIR\${FILE_LIST}" RemoveEmptyFolder
    Delete "$INSTDIR\${FILE_LIST}"
    Rename "$Incoming\${FILE_LIST}" "$INSTDIR\${FILE_LIST}"
    !insertmacro RemoveOwnFolder $Incoming $IncomingMark
    !insertmacro RemoveOwnFolder $Outgoing $OutgoingMark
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

; The installed copy is as it was, so whoever asked for Tarvel afterwards gets that one.
Function GiveUp
    ${IfThen} $GivenUp = 1 ${|} Return ${|}
    StrCpy $GivenUp 1
    SetOutPath $INSTDIR
    !insertmacro RemoveOwnFolder $Incoming $IncomingMark
    !insertmacro RemoveOwnFolder $Outgoing $OutgoingMark
    !insertmacro HasOption /R $2
    ${If} $2 = 1
    ${AndIf} ${FileExists} "$INSTDIR\tarvel.exe"
        Exec '"$INSTDIR\tarvel.exe" $RestartArgument'
    ${EndIf}
FunctionEnd

; Only when its window closes, after it has shown why.
Function .onInstFailed
    Call GiveUp
FunctionEnd

Section Uninstall
    !insertmacro QuitRunningCopy
    Call un.RemoveLeftovers
    !insertmacro MakeOwnFolder $Outgoing $OutgoingMark
    !insertmacro ForEachListed "$INSTDIR\${FILE_LIST}" un.MoveOut
    !insertmacro ForEachListed "$INSTDIR\${FILE_LIST}" un.RemoveEmptyFolder
    Delete "$INSTDIR\${FILE_LIST}"
    !insertmacro RemoveOwnFolder $Outgoing $OutgoingMark
    Delete "$INSTDIR\uninstall.exe"
    RMDir $INSTDIR
    Delete "$SMPROGRAMS\Tarvel.lnk"

    DeleteRegValue HKCU "${WINDOWS_KEY}\Run" "tarvel"
    DeleteRegValue HKCU "${WINDOWS_KEY}\Explorer\StartupApproved\Run" "tarvel"
    DeleteRegKey HKCU "${SCHEME_KEY}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
