; The Windows installer: the shipped folder into the user's own programs folder, without
; administrator rights, with a Start-menu entry, "Open with" for .bmp skins and .png skin sources
; (never the default program for them) and an uninstaller. Silent with /S. makensis is given FOLDER (the shipped
; folder), VERSION, ICON, OUTPUT and FILE_LIST (the shipped files as the uninstaller removes them,
; which scripts/package-windows.sh writes).
; A 64-bit installer for a 64-bit program: it also runs where no 32-bit layer is installed.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define NAME "Tovrin Skin Builder"
!define PROGRAM "tovrin-skin-builder.exe"
!define KEY "TovrinSkinBuilder"
!define PROGID "TovrinSkinBuilder.Skin"
!define SOURCE_PROGID "TovrinSkinBuilder.Source"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"

Name "${NAME}"
; The pages' foot names the program, not the installer's maker.
BrandingText "${NAME} ${VERSION}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "Software\${KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "CompanyName" "Tovrin"
VIAddVersionKey "LegalCopyright" "MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_LICENSE "${FOLDER}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Whether $INSTDIR holds anything but an earlier installation of this program: the installer will
; not mix its files into a folder of the user's, which the uninstaller could then not tell apart.
; Sets $R0 to 1 if so, else 0.
Function ForeignFolder
  Push $0
  Push $1
  StrCpy $R0 0
  IfFileExists "$INSTDIR\uninstall.exe" 0 +2
    IfFileExists "$INSTDIR\${PROGRAM}" done
  FindFirst $0 $1 "$INSTDIR\*"
  loop:
    StrCmp $1 "" listed
    StrCmp $1 "." next
    StrCmp $1 ".." next
    StrCpy $R0 1
    Goto listed
  next:
    FindNext $0 $1
    Goto loop
  listed:
  FindClose $0
  done:
  Pop $1
  Pop $0
FunctionEnd

Function .onVerifyInstDir
  Call ForeignFolder
  StrCmp $R0 1 0 +2
    Abort
FunctionEnd

Section "Install"
  SetRegView 64
  Call ForeignFolder
  StrCmp $R0 1 0 +3
    MessageBox MB_ICONSTOP|MB_OK "$INSTDIR is not empty and holds no earlier installation of ${NAME}. Choose an empty folder or a new one." /SD IDOK
    Abort
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${PROGRAM}"

  WriteRegStr HKCU "Software\${KEY}" "InstallLocation" "$INSTDIR"
  ; "Open with" lists the program for .bmp files; the default program for them stays as it was.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Tovrin skin"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
  WriteRegStr HKCU "Software\Classes\.bmp\OpenWithProgids" "${PROGID}" ""
  ; A PNG opens as a skin source.
  WriteRegStr HKCU "Software\Classes\${SOURCE_PROGID}" "" "Tovrin skin source"
  WriteRegStr HKCU "Software\Classes\${SOURCE_PROGID}\DefaultIcon" "" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "Software\Classes\${SOURCE_PROGID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
  WriteRegStr HKCU "Software\Classes\.png\OpenWithProgids" "${SOURCE_PROGID}" ""
  WriteRegStr HKCU "Software\Classes\Applications\${PROGRAM}" "FriendlyAppName" "${NAME}"
  WriteRegStr HKCU "Software\Classes\Applications\${PROGRAM}\SupportedTypes" ".bmp" ""
  WriteRegStr HKCU "Software\Classes\Applications\${PROGRAM}\SupportedTypes" ".png" ""
  WriteRegStr HKCU "Software\Classes\Applications\${PROGRAM}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tovrin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.tovrin.com/"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Settings > Apps shows the size, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ; Explorer rereads the file associations.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetRegView 64
  Delete "$SMPROGRAMS\${NAME}.lnk"
  ; Only the files the installer put there, then each folder and the installation's own only if
  ; nothing else is left in them: a theme or a skin the user keeps there stays.
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "Software\Classes\.bmp\OpenWithProgids" "${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.png\OpenWithProgids" "${SOURCE_PROGID}"
  ; The keys the installer made for its values go too, unless something else keeps a value there.
  DeleteRegKey /ifempty HKCU "Software\Classes\.bmp\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.bmp"
  DeleteRegKey /ifempty HKCU "Software\Classes\.png\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.png"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "Software\Classes\${SOURCE_PROGID}"
  DeleteRegKey HKCU "Software\Classes\Applications\${PROGRAM}"
  DeleteRegKey HKCU "Software\${KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
