; The installer of Quillrank for Windows, built by scripts/package-windows with
; makensis -DVERSION=... -DSTAGE=<the program's folder> -DOUTFILE=... -DICON=...
; and the two lists it writes of the folder's files (files.nsh, remove.nsh).
; It installs for the current user only, with no administrator rights: into the
; user's own programs folder, with a Start-menu entry, an uninstaller that takes
; away everything it put there, and "Open with" for .CK1, .CK2 and .CK3 files,
; without becoming their program: the games' other data files end the same way.
; A 64-bit installer, as the program is: it runs under 64-bit Wine too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

Name "Quillrank ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Quillrank"
InstallDirRegKey HKCU "Software\Quillrank" "InstallLocation"
BrandingText "Quillrank ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillrank"
!define APP_KEY "Software\Classes\Applications\quillrank.exe"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Quillrank"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !include "files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quillrank.lnk" "$INSTDIR\quillrank.exe" "" \
        "$INSTDIR\quillrank.exe" 0
    WriteRegStr HKCU "Software\Quillrank" "InstallLocation" "$INSTDIR"

    ; Offered under "Open with" for the three endings, never their default program.
    WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "Quillrank"
    WriteRegStr HKCU "${APP_KEY}\DefaultIcon" "" '"$INSTDIR\quillrank.exe",0'
    WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\quillrank.exe" "%1"'
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".CK1" ""
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".CK2" ""
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".CK3" ""
    WriteRegStr HKCU "Software\Classes\.CK1\OpenWithList\quillrank.exe" "" ""
    WriteRegStr HKCU "Software\Classes\.CK2\OpenWithList\quillrank.exe" "" ""
    WriteRegStr HKCU "Software\Classes\.CK3\OpenWithList\quillrank.exe" "" ""

    ; Settings, Apps: the entry that uninstalls it.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillrank"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quillrank developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quillrank.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    ; Only what the installer put there: the folder goes only once it is empty.
    !include "remove.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Quillrank.lnk"
    DeleteRegKey HKCU "${APP_KEY}"
    DeleteRegKey HKCU "Software\Classes\.CK1\OpenWithList\quillrank.exe"
    DeleteRegKey HKCU "Software\Classes\.CK2\OpenWithList\quillrank.exe"
    DeleteRegKey HKCU "Software\Classes\.CK3\OpenWithList\quillrank.exe"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK1\OpenWithList"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK2\OpenWithList"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK3\OpenWithList"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK1"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK2"
    DeleteRegKey /ifempty HKCU "Software\Classes\.CK3"
    DeleteRegKey HKCU "Software\Quillrank"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
