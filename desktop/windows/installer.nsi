; The Windows installer: the shipped folder into the user's own programs folder, without
; administrator rights, with a Start-menu entry, "Open with" for .bmp skins and .png skin sources
; (never the default program for them) and an uninstaller. Silent with /S. makensis is given FOLDER (the shipped
; folder), VERSION, ICON, OUTPUT and FILE_LIST (the shipped files and folders, as the macros
; SHIPPED_FILES ACTION and SHIPPED_FOLDERS, which scripts/package-windows.sh writes).
; A 64-bit installer for a 64-bit program: it also runs where no 32-bit layer is installed.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILE_LIST}"

!define NAME "Tovrin Skin Builder"
!define PROGRAM "tovrin-skin-builder.exe"
!define KEY "TovrinSkinBuilder"
!define PROGID "TovrinSkinBuilder.Skin"
!define SOURCE_PROGID "TovrinSkinBuilder.Source"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"
; What the uninstaller leaves in a folder it cannot remove (the user's own files, or files in use,
; are in it), which tells the user why, and the installer that the folder is this program's.
!define KEPT_NOTE "KEPT-FILES.txt"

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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseForeignFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Whether $INSTDIR holds anything but an earlier installation of this program, or what its
; uninstaller left of one: the installer will not mix its files into a folder of the user's, which
; the uninstaller could then not tell apart. Sets $R0 to 1 if so, else 0.
Function ForeignFolder
  Push $0
  Push $1
  StrCpy $R0 0
  IfFileExists "$INSTDIR\${KEPT_NOTE}" done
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

; Sets $R0 to the first shipped file in $INSTDIR that cannot be opened for writing, else to "". A
; program that runs from the folder holds its .exe and DLLs so, on Windows as under Wine, and they
; could then be neither replaced nor removed.
!macro FIND_IN_USE FILE
  ${If} $R0 == ""
  ${AndIf} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $0 "${FILE}" a
    ${If} ${Errors}
      StrCpy $R0 "${FILE}"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend

; Returns once no file of the folder is in use; until then asks the user to close the program,
; and stops the installer or uninstaller, having changed nothing, if they cancel (silent: at once,
; exit status 2).
!macro CLOSE_PROGRAM_FIRST PREFIX
  Function ${PREFIX}CloseProgramFirst
    Push $0
    retry:
      StrCpy $R0 ""
      ; The editor first: of the files in use, its name says most.
      !insertmacro FIND_IN_USE "$INSTDIR\${PROGRAM}"
      !insertmacro SHIPPED_FILES FIND_IN_USE
      StrCmp $R0 "" done
      MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "${NAME} is running from $INSTDIR: $R0 is in use.$\n$\nClose ${NAME} first (and any tovrin-skin command run from that folder), then click Retry." /SD IDCANCEL IDRETRY retry
      Pop $0
      Abort "Close ${NAME} first: $R0 is in use."
    done:
    Pop $0
  FunctionEnd
!macroend
!insertmacro CLOSE_PROGRAM_FIRST ""
!insertmacro CLOSE_PROGRAM_FIRST "un."

; Install on the directory page stays there, and a silent installation (/D=) stops with status 2,
; at a folder of someone else's files, saying why.
Function RefuseForeignFolder
  Call ForeignFolder
  ${If} $R0 = 1
    MessageBox MB_ICONSTOP|MB_OK "$INSTDIR is not empty and holds no earlier installation of ${NAME}. Choose an empty folder or a new one." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Install"
  SetRegView 64
  Call RefuseForeignFolder
  Call CloseProgramFirst
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The folder is an installation again.
  Delete "$INSTDIR\${KEPT_NOTE}"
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

; Says, in the folder the uninstaller leaves, what is left there and why.
Function un.LeaveNote
  Push $0
  FileOpen $0 "$INSTDIR\${KEPT_NOTE}" w
  FileWrite $0 "The uninstaller of ${NAME} removed the files it had installed in this folder and kept the others: the files you put here yourself, or any of its own that were in use (then close ${NAME} and uninstall it again).$\r$\n$\r$\n"
  FileWrite $0 "${NAME} can be installed into this folder again, and leaves your files as they are: this note tells its installer that the folder is its own. Delete the folder once you need nothing in it.$\r$\n"
  FileClose $0
  Pop $0
FunctionEnd

!macro DELETE_SHIPPED FILE
  Delete "${FILE}"
!macroend

Section "Uninstall"
  SetRegView 64
  Call un.CloseProgramFirst
  ; Only the files the installer put there, then each folder and the installation's own only if
  ; nothing else is left in them: a theme or a skin the user keeps there stays.
  ClearErrors
  !insertmacro SHIPPED_FILES DELETE_SHIPPED
  ${If} ${Errors}
    ; A file taken into use since: the uninstaller, its entries and the Start-menu entry stay, so
    ; that the user can finish once it is closed.
    Call un.LeaveNote
    MessageBox MB_ICONSTOP|MB_OK "Some files of ${NAME} in $INSTDIR are in use and were not removed. Close ${NAME}, then uninstall it again." /SD IDOK
    Abort "Some files of ${NAME} are in use and were not removed."
  ${EndIf}
  !insertmacro SHIPPED_FOLDERS
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\${KEPT_NOTE}"
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*.*"
    Call un.LeaveNote
  ${EndIf}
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
