' Copies the newest log file to the archive folder.
Option Explicit
Dim fso, folder, file, newest, stamp
Set fso = CreateObject("Scripting.FileSystemObject")
Set folder = fso.GetFolder("C:\Logs")
stamp = #1/1/2000#
For Each file In folder.Files
    If LCase(fso.GetExtensionName(file.Name)) = "log" And file.DateLastModified > stamp Then
        Set newest = file
        stamp = file.DateLastModified
    End If
Next
If Not IsEmpty(newest) Then
    newest.Copy "D:\Archive\" & newest.Name, True
    WScript.Echo "Copied " & newest.Name & " (" & &HFF & " bytes max)"
Else
    MsgBox "No log file found", 48, "Archive"
End If
REM done
