unit Inventory.Items;

interface

uses
  System.Classes, System.SysUtils;

type
  /// Something the store keeps.
  IPriced = interface
    ['{6A1D2A0E-4B7C-4E5F-9B0A-1C2D3E4F5A6B}']
    function GetPrice: Currency;
    property Price: Currency read GetPrice;
  end;

  TItemChangedEvent = procedure(Sender: TObject; const OldName: string) of object;

  TDimensions = record
    Width, Height: Double;
    function Area: Double;
  end;

  {$REGION 'Items'}
  /// One line of stock.
  TItem = class(TInterfacedObject, IPriced)
  private
    FName: string;
    FQuantity: Integer;
    FPrice: Currency;
    FSize: TDimensions;
    FOnChanged: TItemChangedEvent;
    procedure SetName(const Value: string);
  protected
    function GetPrice: Currency;
  public
    constructor Create(const AName: string; AQuantity: Integer; APrice: Currency);
    function Total: Currency; virtual;
    property Name: string read FName write SetName;
    property Quantity: Integer read FQuantity write FQuantity default 0;
    property Size: TDimensions read FSize write FSize;
    property OnChanged: TItemChangedEvent read FOnChanged write FOnChanged;
  end;
  {$ENDREGION}

  TItemList<T: TItem> = class
  strict private
    FItems: array of T;
  public
    procedure Add(const Item: T);
    function Count: Integer;
  end;

implementation

uses
  Inventory.Pricing;

{ TDimensions }

function TDimensions.Area: Double;
begin
  Result := Width * Height;
end;

{ TItem }

constructor TItem.Create(const AName: string; AQuantity: Integer; APrice: Currency);
begin
  inherited Create;
  FName := AName;
  FQuantity := AQuantity;
  FPrice := APrice;
end;

function TItem.GetPrice: Currency;
begin
  Result := ApplyDiscount(FPrice, FQuantity);
end;

procedure TItem.SetName(const Value: string);
var
  Old: string;
begin
  if FName = Value then
    Exit;
  Old := FName;
  FName := Value;
  if Assigned(FOnChanged) then
    FOnChanged(Self, Old);
end;

function TItem.Total: Currency;
begin
  Result := GetPrice * FQuantity;
end;

{ TItemList<T> }

procedure TItemList<T>.Add(const Item: T);
begin
  SetLength(FItems, Length(FItems) + 1);
  FItems[High(FItems)] := Item;
end;

function TItemList<T>.Count: Integer;
begin
  Result := Length(FItems);
end;

end.
