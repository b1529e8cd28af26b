; SPDX-License-Identifier: MIT
; The installer of brywen.exe for Windows x86-64. makensis is given VERSION, VERSION_BINARY
; (four numbers), COMPANY, COPYRIGHT, PACKAGE (the folder of the staged brywen.exe), ICON and
; OUTFILE with -D.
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
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_BINARY}"
VIFileVersion "${VERSION_BINARY}"
VIAddVersionKey /LANG=1033 "ProductName" "brywen"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "Брывен ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
FunctionEnd

Section
    ; For every user: the common Start menu, as the program goes under Program Files.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${PACKAGE}\brywen.exe"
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
    SetShellVarContext all
    Delete "$SMPROGRAMS\Брывен.lnk"
    Delete "$INSTDIR\brywen.exe"
    Delete "$INSTDIR\Uninstall.exe"
    ; Only if empty: files the user put there stay, and so does their folder.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KEY}"
SectionEnd
