Attribute VB_Name = "Invoice"
Option Explicit

' Totals the lines of an invoice.
Public Type InvoiceLine
    Item As String
    Quantity As Integer
    Price As Currency
End Type

Private Lines(1 To 100) As InvoiceLine
Private Count As Long

Public Function Total() As Currency
    Dim i As Long, sum As Currency
    For i = 1 To Count
        sum = sum + Lines(i).Quantity * Lines(i).Price
    Next i
    Total = sum * 1.19 ' with tax
End Function

Public Sub AddLine(ByVal Item As String, ByVal Quantity As Integer, ByVal Price As Currency)
    If Count >= 100 Then Err.Raise vbObjectError + 1, "Invoice", "Too many lines"
    Count = Count + 1
    Lines(Count).Item = Item
    Lines(Count).Quantity = Quantity
    Lines(Count).Price = Price
End Sub
