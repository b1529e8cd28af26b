; SPDX-License-Identifier: MIT
; The installer of brywen.exe for Windows x86-64. makensis is given VERSION, VERSION_BINARY
; (four numbers), COMPANY, COPYRIGHT, PACKAGE (the folder of the staged brywen.exe), ICON and
; OUTFILE with -D; and to finish the uninstaller and the installer as makensis writes them,
; FIX (tools/PeFix.py as a command), SIGN (a command that signs the file named after it,
; known by the name after that) and VERSION_MAJOR_MINOR.
Unicode true
; A 64-bit installer: it sees the 64-bit Program Files and registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include FileFunc.nsh

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\brywen"

Name "Брывен"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\brywen"
; An upgrade goes where the first install went. (A 64-bit installer reads the 64-bit registry.)
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
; A file that cannot be written fails the install; it is never skipped, not even silently.
AllowSkipFiles off
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_BINARY}"
VIFileVersion "${VERSION_BINARY}"
VIAddVersionKey /LANG=1033 "ProductName" "brywen"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
; "uninstall" for the uninstaller, which carries the installer's resources: of one length,
; as FIX rewrites it in place.
VIAddVersionKey /LANG=1033 "FileDescription" "Брывен ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"

; The uninstaller is a temporary file here: its signature is kept as Uninstall.exe's. The
; installer's image version is the project's, not the stub's.
!uninstfinalize '${FIX} describe "%1" "Брывен ${VERSION} installer" "Брывен ${VERSION} uninstall"' = 0
!uninstfinalize '${SIGN} "%1" Uninstall.exe' = 0
!finalize '${FIX} image-version "%1" ${VERSION_MAJOR_MINOR}' = 0
!finalize '${SIGN} "%1"' = 0

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
FunctionEnd

; Whether brywen.exe in $INSTDIR, if there, can be replaced or removed: not while it runs,
; as Windows lets no one write a program file in use. Asked before anything is changed, so
; that an install or uninstall either does all it should or nothing: on screen the user
; closes the program and retries, or cancels; a silent run ends at once with exit code 2.
!macro CHECK_REPLACEABLE un
Function ${un}CheckReplaceable
    retry:
    IfFileExists "$INSTDIR\brywen.exe" 0 done
    ClearErrors
    FileOpen $0 "$INSTDIR\brywen.exe" a
    IfErrors busy
    FileClose $0
    Goto done
    busy:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Брывен is running ($INSTDIR\brywen.exe). Close it, then click Retry." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    done:
FunctionEnd
!macroend
!insertmacro CHECK_REPLACEABLE ""
!insertmacro CHECK_REPLACEABLE "un."

Section
    Call CheckReplaceable
    ; For every user: the common Start menu, as the program goes under Program Files.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${PACKAGE}\brywen.exe"
    ; The program's licence, and the licences that brywen.exe and the uninstaller owe.
    File "${PACKAGE}\LICENSE.txt"
    File "${PACKAGE}\installer\THIRD-PARTY-NOTICES.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Брывен.lnk" "$INSTDIR\brywen.exe" "" "$INSTDIR\brywen.exe" 0

    WriteRegStr HKLM "${KEY}" "DisplayName" "Брывен"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\brywen.exe,0"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
    ; What the folder holds, uninstaller included, in KiB as Add/Remove Programs reads it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section Uninstall
    Call un.CheckReplaceable
    SetShellVarContext all
    ; The program first: if it cannot go, nothing else does, and the entry in Add/Remove
    ; Programs stays to try again.
    ClearErrors
    Delete "$INSTDIR\brywen.exe"
    IfErrors 0 +3
    SetErrorLevel 2
    Quit
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\Uninstall.exe"
    Delete "$SMPROGRAMS\Брывен.lnk"
    ; Only if empty: files the user put there stay, and so does their folder.
    RMDir "$INSTDIR"
    ; The entry last, once the files are gone.
    DeleteRegKey HKLM "${KEY}"
SectionEnd
